/*
 * Manages the lifetime of coroutine frames and records what a suspended routine waits for. Each
 * await_suspend only fills in the routine's promise: the kind of wait and the one value that goes
 * with it.
 */
#include "platform/Routine.hpp"

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

#include <exception>

namespace lb {

void Routine::promise_type::unhandled_exception() {
    // Game code raises no errors of its own; an escaping exception is a bug worth stopping on.
    try {
        // Rethrown so the handlers below can tell its type and log its message before terminating.
        throw;
    } catch (const std::exception& e) {
        Log::Line(std::string("fatal: exception in a timed routine: ") + e.what());
    } catch (...) {
        Log::Line("fatal: unknown exception in a timed routine");
    }
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Release empties the handle, so a frame handed over that way is not destroyed here.
    if (h_) h_.destroy();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Seconds;
    // An absolute game time: 0.5 seconds awaited at 12.0 gives 12.5.
    p.wakeTime = Engine::Current().time().time() + static_cast<double>(seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    p.frame = Engine::Current().routines().FramePhase();
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.frame = Engine::Current().routines().EndPhase();
}

void WaitRoutine::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Routine;
    p.awaited = inner.id();
}

// Id 0 and a missing engine are ruled out first, because Current is needed for the lookup.
bool RoutineHandle::Running() const { return id_ != 0 && Engine::HasCurrent() && Engine::Current().routines().Running(id_); }

} // namespace lb
