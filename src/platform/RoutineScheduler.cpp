/*
 * Runs coroutines and delayed calls by method name for behaviours. Resume runs a routine to its
 * next suspension and copies what it waits for into its entry, where Due tests it in the frame and
 * end-of-frame passes. Stopping or cancelling marks an item and sets garbage_; Compact erases it
 * later, when no resume is in progress. The bounds kept by NoteWait and Invoke let a pass skip its
 * walk when nothing can be due.
 */
#include "platform/RoutineScheduler.hpp"

#include "platform/Behaviour.hpp"
#include "platform/Time.hpp"

#include <algorithm>

namespace lb {

RoutineScheduler::~RoutineScheduler() { Clear(); }

// Runs the routine at once, up to its first wait. If it ends there, Running is already false for
// the returned id.
RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{&owner, owner.LifeToken(), h, id});
    Resume(entries_.size() - 1);
    return RoutineHandle(id);
}

// Clears the handle so that a second call does nothing; the entry stays until Compact. The frame
// must be suspended: destroying a running coroutine is undefined behaviour, hence the running
// checks in the callers.
void RoutineScheduler::Destroy(Entry& e) {
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Resume(size_t index) {
    Entry& e = entries_[index];
    if (e.stopped || !e.handle) return;
    e.handle.promise().wait = WaitKind::None;
    e.running = true;
    ++depth_;
    Routine::Handle h = e.handle; // entries_ may grow (and move) while the routine runs
    h.resume();
    --depth_;
    // Looked up again, as e may dangle by now. The index still holds because Compact erases
    // nothing while depth_ is above zero.
    Entry& after = entries_[index];
    after.running = false;
    if (h.done() || after.stopped) {
        MarkStopped(after);
        Destroy(after);
        return;
    }
    const Routine::promise_type& p = h.promise();
    after.wait = p.wait;
    after.wakeTime = p.wakeTime;
    after.mark = p.wait == WaitKind::Routine ? p.awaited : p.frame;
    NoteWait(after);
}

// A routine that stops itself is marked here and runs on to its next suspension, where Resume
// destroys it.
void RoutineScheduler::Stop(const RoutineHandle& handle) {
    for (auto& e : entries_) {
        if (e.id == handle.id() && !e.stopped) {
            MarkStopped(e);
            if (!e.running) Destroy(e);
        }
    }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : entries_) {
        if (e.owner == &owner && !e.stopped) {
            MarkStopped(e);
            if (!e.running) Destroy(e);
        }
    }
}

bool RoutineScheduler::Due(const Entry& e, WaitKind phase) const {
    if (e.stopped || !e.handle || e.running) return false;
    switch (e.wait) {
    case WaitKind::Seconds: return phase == WaitKind::Frame && time_.time() >= e.wakeTime;
    // Strictly later: a wait marked in phase 5 is due from phase 6, not again in the pass that
    // began it.
    case WaitKind::Frame: return phase == WaitKind::Frame && framePhase_ > e.mark;
    case WaitKind::EndOfFrame: return phase == WaitKind::EndOfFrame && endPhase_ > e.mark;
    case WaitKind::Routine: return phase == WaitKind::Frame && !Running(e.mark);
    case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    ++framePhase_;
    const double now = time_.time();
    if (frameWaits_ || now >= firstWake_ || Object::LivesEnded() != livesChecked_) {
        // Made exact again from every entry as the walk leaves it; routines started meanwhile
        // note their own waits.
        frameWaits_ = false;
        firstWake_ = kNever;
        const size_t n = entries_.size();
        // Read before the walk: if a life ends during it, the counts differ afterwards,
        // livesChecked_ stays as it was and the next pass checks the owners again.
        const std::uint64_t ended = Object::LivesEnded();
        for (size_t i = 0; i < n; ++i) {
            if (OwnerGone(entries_[i])) {
                MarkStopped(entries_[i]);
                Destroy(entries_[i]);
                continue;
            }
            if (Due(entries_[i], WaitKind::Frame)) Resume(i);
            if (!entries_[i].stopped) NoteWait(entries_[i]);
        }
        NoteOwnersChecked(ended);
    }
    if (now >= firstDue_) ResumeDelayed(now);
    Compact();
}

void RoutineScheduler::ResumeDelayed(double now) {
    // Rebuilt from the calls that remain: with dues of 3.0 and 5.0 and now at 3.2, the first runs
    // and this becomes 5.0. Reset before the loop so that an Invoke made by a called method can
    // still lower it.
    firstDue_ = kNever;
    // Calls added during the loop wait for a later pass, even with no delay.
    const size_t nd = delayed_.size();
    for (size_t i = 0; i < nd; ++i) {
        if (delayed_[i].cancelled) continue;
        if (delayed_[i].due > now) {
            firstDue_ = delayed_[i].due < firstDue_ ? delayed_[i].due : firstDue_;
            continue;
        }
        // Marked before the call, so IsInvoking no longer counts it while its method runs.
        delayed_[i].cancelled = true;
        garbage_ = true;
        if (delayed_[i].life.expired()) continue;
        Behaviour* owner = delayed_[i].owner;
        // Taken out before the call, which may add delayed calls (and move the list).
        const std::string method = std::move(delayed_[i].method);
        owner->CallMethod(method);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    ++endPhase_;
    if (endWaits_) {
        endWaits_ = false;
        const size_t n = entries_.size();
        // Gone owners are not resumed here; the next frame's pass stops them.
        for (size_t i = 0; i < n; ++i) {
            if (Due(entries_[i], WaitKind::EndOfFrame) && !OwnerGone(entries_[i])) Resume(i);
            if (!entries_[i].stopped && entries_[i].wait == WaitKind::EndOfFrame) endWaits_ = true;
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // Most frames stop and cancel nothing: no walk then.
    if (depth_ > 0 || !garbage_) return;
    garbage_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.stopped && !e.running; }),
                   entries_.end());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.cancelled; }),
                   delayed_.end());
}

void RoutineScheduler::Invoke(Behaviour& owner, std::string method, float seconds) {
    const double due = time_.time() + seconds;
    delayed_.push_back(Delayed{&owner, owner.LifeToken(), std::move(method), due});
    if (due < firstDue_) firstDue_ = due;
}

void RoutineScheduler::CancelInvoke(const Behaviour& owner) {
    for (auto& d : delayed_)
        if (d.owner == &owner) {
            // firstDue_ may now be too early, which costs one extra scan that corrects it.
            d.cancelled = true;
            garbage_ = true;
        }
}

bool RoutineScheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return !d.cancelled && d.owner == &owner && (method.empty() || d.method == method);
    });
}

// Called from inside a routine, this leaves that routine's entry marked; Resume destroys its frame
// once it suspends.
void RoutineScheduler::Clear() {
    for (auto& e : entries_) {
        MarkStopped(e);
        if (!e.running) Destroy(e);
    }
    delayed_.clear();
    Compact();
}

// A routine stopped while still executing counts as ended, which releases those waiting for it.
bool RoutineScheduler::Running(std::uint64_t id) const {
    if (id == 0) return false;
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && !e.stopped && e.handle; });
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

} // namespace lb
