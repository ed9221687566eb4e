#pragma once
// A piece of the engine with hooks in the frame loop (physics, UI events, visibility,
// rendering, audio). Systems run in the order they were added to the Engine.
namespace lb {

class Engine;
class Scene;

// The moments of a frame at which systems run (see Engine.hpp for the whole frame).
enum class SystemMoment : unsigned char { FixedStep, BeforeUpdate, AfterLateUpdate, Present };

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // After every component's FixedUpdate: advance the simulation by dt and deliver its events.
    virtual void FixedStep(float /*dt*/) {}
    // After input is polled, before Update: deliver UI pointer events.
    virtual void BeforeUpdate() {}
    // After LateUpdate: visibility changes, then drawing (world first, then UI).
    virtual void AfterLateUpdate() {}
    // After every system drew: screenshots and presenting the frame.
    virtual void Present() {}
    // A scene is about to be unloaded (its objects still exist).
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}

    // Whether the engine calls this system at that moment: a system that overrides a hook
    // but has nothing to do there for a while (no drawing backend, a silent mixer) leaves
    // it, and joins again in its place among the systems when it has. Either works before
    // the system is added too. Changed during that very moment, it takes effect as in a
    // walk of the systems in order: a system joining after the one running is still run,
    // one joining before it waits for the next frame.
    void LeaveMoment(SystemMoment m);
    void JoinMoment(SystemMoment m);
    bool InMoment(SystemMoment m) const { return !(away_ & Bit(m)); }

private:
    friend class Engine;
    static constexpr unsigned char Bit(SystemMoment m) { return static_cast<unsigned char>(1u << static_cast<int>(m)); }
    Engine* engine_ = nullptr; // the engine it was added to
    unsigned char away_ = 0;   // moments left
};

} // namespace lb
