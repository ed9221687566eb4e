#pragma once
// Turns SDL events into the engine's Input: keys (arrows and Left Ctrl double as the game
// keys), typed text, the mouse as finger 0, touches as fingers id + 1, and game controllers
// (left stick and d-pad as the joystick axis, A jump, X shoot, Start back). Positions are in
// the 1280x720 logical view. Engine code only.
#include <array>
#include <cstdint>

union SDL_Event;

namespace lb {

class Input;

class SdlInput {
public:
    enum class Result { Handled, Ignored, Quit, ToggleFullscreen };
    Result Handle(const SDL_Event& e, Input& input);
    // Moves of one pointer within a frame are merged into the last one.
    void EndOfPump(Input& input);

private:
    void Source(int logicalKey, int sourceBit, bool down, Input& input);
    // Which physical sources hold each game key down (a bit per source), so that releasing
    // the arrow does not release A while the A key is still held.
    std::array<std::uint32_t, 32> held_{};
    float stickAxis_ = 0, padAxis_ = 0;
    bool pendingMove_ = false;
    float moveX_ = 0, moveY_ = 0;
};

} // namespace lb
