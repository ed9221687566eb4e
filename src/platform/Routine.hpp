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
// component's object has been deactivated or destroyed. Starting one costs no heap
// allocation in steady play: frames are recycled (RoutineFramePool).
#include "platform/RoutineFramePool.hpp"

#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace lb {

class Behaviour;

enum class WaitKind : std::uint8_t { None, Seconds, Frame, EndOfFrame, Routine };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;        // game time at which a Seconds wait ends
        std::uint64_t frame = 0;    // frame in which the wait began
        std::uint64_t awaited = 0;  // the routine a Routine wait waits for (its id)

        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { RoutineFramePool::Deallocate(p, size); }

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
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

// Identifies a started routine by its id in the running engine's scheduler; it is no
// longer Running once the routine has finished or been stopped. Empty: id 0.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    bool Running() const;
    std::uint64_t id() const { return id_; }

private:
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
