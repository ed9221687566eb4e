#pragma once
// A piece of the engine with hooks in the frame loop (physics, UI events, visibility,
// rendering, audio). Systems run in the order they were added to the Engine.
namespace lb {

class Engine;
class Scene;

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
};

} // namespace lb
