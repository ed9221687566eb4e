#pragma once
// Keeps the started routines and delayed calls of every component and resumes them at
// their moments of the frame. Owned by the Engine.
#include "platform/Object.hpp"
#include "platform/Routine.hpp"

#include <string>
#include <vector>

namespace lb {

class Behaviour;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Behaviour& owner);

    void Invoke(Behaviour& owner, std::string method, float seconds);
    void CancelInvoke(const Behaviour& owner);
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;

    // Resumes routines waiting on game seconds that have passed and those waiting one frame
    // (begun in an earlier frame), then due delayed calls.
    void ResumeFrame();
    void ResumeEndOfFrame();
    // Drops everything (scene unload, engine shutdown).
    void Clear();
    size_t ActiveCount() const;
    // A routine of this id was started here and has neither finished nor been stopped.
    bool Running(std::uint64_t id) const;
    // Counters of the routine phases run so far; a one-frame wait ends at a later phase.
    std::uint64_t FramePhase() const { return framePhase_; }
    std::uint64_t EndPhase() const { return endPhase_; }

private:
    struct Entry {
        Behaviour* owner;
        std::weak_ptr<char> life;
        Routine::Handle handle;
        std::uint64_t id;
        bool stopped = false;
        bool running = false;
        // What the routine waits for, copied from its frame after each resume (the only
        // time it changes), so the checks of a frame read the list alone.
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;
        std::uint64_t mark = 0; // the wait's phase (Frame, EndOfFrame) or awaited id (Routine)
    };
    struct Delayed {
        Behaviour* owner;
        std::weak_ptr<char> life;
        std::string method;
        double due;
        bool cancelled = false;
    };
    void Resume(size_t index);
    void ResumeDelayed(double now);
    void Compact();
    // Whether the entry's owner is gone. No life can have ended while Object::LivesEnded()
    // stays where it was when every entry was last found alive.
    bool OwnerGone(const Entry& e) const { return Object::LivesEnded() != livesChecked_ && e.life.expired(); }
    // After a pass that checked every entry: what it found holds until a life ends.
    void NoteOwnersChecked(std::uint64_t endedAtStart) {
        if (Object::LivesEnded() == endedAtStart) livesChecked_ = endedAtStart;
    }
    void MarkStopped(Entry& e) {
        e.stopped = true;
        garbage_ = true;
    }
    bool Due(const Entry& e, WaitKind phase) const;
    // Folds what a live entry waits for into the bounds below.
    void NoteWait(const Entry& e) {
        switch (e.wait) {
        case WaitKind::Seconds: firstWake_ = e.wakeTime < firstWake_ ? e.wakeTime : firstWake_; break;
        case WaitKind::Frame:
        case WaitKind::Routine: frameWaits_ = true; break;
        case WaitKind::EndOfFrame: endWaits_ = true; break;
        case WaitKind::None: break;
        }
    }
    void Destroy(Entry& e);

    const Time& time_;
    std::vector<Entry> entries_;
    std::vector<Delayed> delayed_;
    std::uint64_t nextId_ = 1;
    std::uint64_t framePhase_ = 0;
    std::uint64_t endPhase_ = 0;
    int depth_ = 0; // resumes in progress: compaction waits until none is
    bool garbage_ = false; // stopped routines or cancelled calls wait for compaction
    std::uint64_t livesChecked_ = ~std::uint64_t{0};
    // Bounds of what the entries and delayed calls wait for, widened as waits are set and
    // made exact by each pass that reads every entry: a pass that can find nothing due, and
    // no owner gone, reads none.
    bool frameWaits_ = false; // some entry may wait for a frame or for another routine
    bool endWaits_ = false;   // some entry may wait for the end of the frame
    double firstWake_ = kNever; // no seconds wait ends before this
    double firstDue_ = kNever;  // no delayed call is due before this
    static constexpr double kNever = 1e300;
};

} // namespace lb
