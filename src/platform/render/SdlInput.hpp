#pragma once
// Turns SDL events into the engine's Input: keys through the player's key bindings (the
// arrows and Left Ctrl double as the game keys), typed text, the mouse as finger 0, touches
// as fingers id + 1, and game controllers (the left stick as the joystick axis; the buttons
// through the bindings: d-pad left and right, A jump, X shoot, Start back by default). Positions are in
// the 1280x720 logical view. Engine code only.
#include "platform/Key.hpp"

#include <array>
#include <bitset>
#include <cstddef>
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
    static constexpr std::size_t kSources = 128;
    std::array<std::bitset<kSources>, static_cast<std::size_t>(Key::Count)> held_{};
    float stickAxis_ = 0, padAxis_ = 0;
    bool pendingMove_ = false;
    float moveX_ = 0, moveY_ = 0;
};

} // namespace lb
