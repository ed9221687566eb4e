#pragma once
// Plays an input script: before each frame runs, the events of that frame are queued into
// the engine's Input, so BeginFrame applies them at the start of the frame.
#include "platform/content/InputScript.hpp"

namespace lb {

class InputReplay {
public:
    explicit InputReplay(InputScript script) : script_(std::move(script)) {}

    // Queues every event of `frame` (the number of the frame about to run, counted from 0).
    // Frames must come in increasing order; events of frames already passed are dropped.
    void Feed(Input& input, std::uint64_t frame);
    bool finished() const { return next_ >= script_.events().size(); }

private:
    InputScript script_;
    std::size_t next_ = 0;
};

} // namespace lb
