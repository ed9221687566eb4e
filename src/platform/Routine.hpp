#pragma once
// Timed routines on C++20 coroutines.
//
//   Routine Foo::BlinkCo() {
//       co_await WaitSeconds(0.5f);   // game time: frozen while the time scale is 0
//       co_await WaitFrame{};         // the next frame's routine phase
//       co_await WaitEndOfFrame{};    // after this frame has been rendered
//   }
//   StartRoutine(BlinkCo());          // the first step runs inside this call
//
// A routine belongs to the component that started it and never runs again once that
// component's object has been deactivated or destroyed.
#include <coroutine>
#include <cstdint>
#include <memory>

namespace lb {

class Behaviour;

enum class WaitKind : std::uint8_t { None, Seconds, Frame, EndOfFrame, Routine };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;        // game time at which a Seconds wait ends
        std::uint64_t frame = 0;    // frame in which the wait began
        std::shared_ptr<bool> awaited; // set to true when an awaited routine finishes
        std::shared_ptr<bool> done = std::make_shared<bool>(false);

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { *done = true; }
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

// Identifies a started routine; empty once it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<bool> done, std::uint64_t id) : done_(std::move(done)), id_(id) {}
    bool Running() const { return done_ && !*done_; }
    std::uint64_t id() const { return id_; }
    const std::shared_ptr<bool>& doneFlag() const { return done_; }

private:
    std::shared_ptr<bool> done_;
    std::uint64_t id_ = 0;
};

struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitRoutine{StartRoutine(Inner())}: goes on once the inner routine has ended.
struct WaitRoutine {
    RoutineHandle inner;
    bool await_ready() const noexcept { return !inner.Running(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace lb
