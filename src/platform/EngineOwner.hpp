#pragma once
// Remembers which engine was running when a component was made. The process-wide lists of
// live cameras, canvases and sound sources keep every engine's members; the running engine
// reads only its own, so an engine kept alive beside it (a tool that plays the game
// in-process while holding a run of its own) never reaches into its screens or sounds.
namespace lb {

class Engine;

class EngineOwner {
public:
    EngineOwner();
    // Whether the engine that made this is the one running now.
    bool OfRunningEngine() const;

private:
    const Engine* engine_;
};

} // namespace lb
