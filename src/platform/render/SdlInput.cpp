#include "platform/render/SdlInput.hpp"

#include "platform/Input.hpp"
#include "platform/render/Cursor.hpp"

#include <SDL.h>
#include <cmath>

namespace lb {

namespace {
struct KeyMap {
    SDL_Keycode sym;
    Key keys[2];
    int count;
};
// Each entry is one physical source; its index is its bit in SdlInput::held_.
constexpr KeyMap kKeys[] = {
    {SDLK_SPACE, {Key::Space}, 1},
    {SDLK_a, {Key::A}, 1},
    {SDLK_d, {Key::D}, 1},
    {SDLK_LEFT, {Key::Left, Key::A}, 2},
    {SDLK_RIGHT, {Key::Right, Key::D}, 2},
    {SDLK_UP, {Key::Up, Key::Space}, 2},
    {SDLK_DOWN, {Key::Down}, 1},
    {SDLK_w, {Key::W}, 1},
    {SDLK_s, {Key::S}, 1},
    {SDLK_TAB, {Key::Tab}, 1},
    {SDLK_ESCAPE, {Key::Escape}, 1},
    {SDLK_AC_BACK, {Key::Escape}, 1}, // a phone's back key
    {SDLK_RETURN, {Key::Return}, 1},
    {SDLK_KP_ENTER, {Key::Return}, 1},
    {SDLK_BACKSPACE, {Key::Backspace}, 1},
    {SDLK_j, {Key::J}, 1},
    {SDLK_LCTRL, {Key::LeftCtrl, Key::J}, 2},
    {SDLK_F11, {Key::F11}, 1},
};
constexpr int kPadLeft = 24, kPadRight = 25, kPadUp = 26, kPadDown = 27, kPadA = 28, kPadX = 29, kPadStart = 30;
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) < kPadLeft, "key sources overlap the controller's bits");

// Stick positions inside this fraction of the full throw count as centred.
constexpr float kStickDeadZone = 0.2f;
} // namespace

void SdlInput::Source(int logicalKey, int bit, bool down, Input& input) {
    std::uint32_t& h = held_[static_cast<std::size_t>(logicalKey)];
    const bool was = h != 0;
    if (down) h |= 1u << bit;
    else h &= ~(1u << bit);
    const bool is = h != 0;
    if (was != is) input.QueueKey(static_cast<Key>(logicalKey), is);
}

SdlInput::Result SdlInput::Handle(const SDL_Event& e, Input& input) {
    auto flushMove = [&] {
        if (!pendingMove_) return;
        pendingMove_ = false;
        input.QueuePointer({PointerPhase::Move, {moveX_, moveY_}, 0});
    };
    auto queueAxis = [&] { input.QueueAxis(padAxis_ != 0 ? padAxis_ : stickAxis_); };

    switch (e.type) {
    case SDL_QUIT: return Result::Quit;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            input.QueueFocusLost();
            return Result::Handled;
        }
        return Result::Ignored;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return Result::Ignored;
        const bool down = e.type == SDL_KEYDOWN;
        if (down) Cursor::NoteMouseInUse(false);
        for (int i = 0; i < static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0])); ++i) {
            if (kKeys[i].sym != e.key.keysym.sym) continue;
            for (int k = 0; k < kKeys[i].count; ++k) Source(static_cast<int>(kKeys[i].keys[k]), i, down, input);
            if (down && e.key.keysym.sym == SDLK_F11) return Result::ToggleFullscreen;
            return Result::Handled;
        }
        return Result::Ignored;
    }
    case SDL_TEXTINPUT: input.QueueText(e.text.text); return Result::Handled;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; they come through the finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Result::Ignored;
        Cursor::NoteMouseInUse(true);
        flushMove();
        input.QueuePointer({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release,
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, 0});
        return Result::Handled;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return Result::Ignored;
        Cursor::NoteMouseInUse(true);
        pendingMove_ = true;
        moveX_ = static_cast<float>(e.motion.x);
        moveY_ = static_cast<float>(e.motion.y);
        return Result::Handled;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return Result::Ignored;
        Cursor::NoteMouseInUse(false);
        // With a logical size set, SDL gives finger positions as fractions of the view.
        const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Press
                                   : e.type == SDL_FINGERUP ? PointerPhase::Release
                                                            : PointerPhase::Move;
        input.QueuePointer({phase, {e.tfinger.x * 1280.0f, e.tfinger.y * 720.0f},
                            static_cast<int>(e.tfinger.fingerId) + 1});
        return Result::Handled;
    }
    case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); return Result::Handled;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
        return Result::Handled;
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return Result::Ignored;
        Cursor::NoteMouseInUse(false);
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        v = v < -1 ? -1 : v > 1 ? 1 : v;
        if (std::fabs(v) < kStickDeadZone) v = 0;
        if (v == stickAxis_) return Result::Handled;
        stickAxis_ = v;
        queueAxis();
        return Result::Handled;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) Cursor::NoteMouseInUse(false);
        switch (e.cbutton.button) {
        // A jumps in a level and presses the chosen control in a menu (Return there).
        case SDL_CONTROLLER_BUTTON_A:
            Source(static_cast<int>(Key::Space), kPadA, down, input);
            Source(static_cast<int>(Key::Return), kPadA, down, input);
            break;
        // The d-pad also moves through the menus' controls, as the arrow keys do.
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Source(static_cast<int>(Key::Up), kPadUp, down, input); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Source(static_cast<int>(Key::Down), kPadDown, down, input); break;
        case SDL_CONTROLLER_BUTTON_X: Source(static_cast<int>(Key::J), kPadX, down, input); break;
        case SDL_CONTROLLER_BUTTON_START: Source(static_cast<int>(Key::Escape), kPadStart, down, input); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            const bool left = e.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            Source(static_cast<int>(left ? Key::Left : Key::Right), left ? kPadLeft : kPadRight, down, input);
            const float dir = left ? -1.0f : 1.0f;
            if (down) padAxis_ = dir;
            else if (padAxis_ == dir) padAxis_ = 0;
            queueAxis();
            break;
        }
        default: return Result::Ignored;
        }
        return Result::Handled;
    }
    default: return Result::Ignored;
    }
}

void SdlInput::EndOfPump(Input& input) {
    if (!pendingMove_) return;
    pendingMove_ = false;
    input.QueuePointer({PointerPhase::Move, {moveX_, moveY_}, 0});
}

} // namespace lb
