/*
 * Turns SDL events, one at a time, into calls on Input. Keys and buttons are mapped to engine
 * names and then to game keys, and a table of which sources hold each game key lets through only
 * the first press and the last release. Mouse motion is stored rather than queued: it goes out
 * before the next left-button event or in EndOfPump, which therefore has to follow the frame's
 * last event. The stick and the pad's bound directions share one axis, where the pad wins.
 */
#include "platform/render/SdlInput.hpp"

#include "platform/Input.hpp"
#include "platform/render/Cursor.hpp"

#include <SDL.h>
#include <cmath>
#include <optional>

namespace lb {

namespace {
// The keyboard's keys as the engine names them; the key bindings then say which game keys
// each one stands for.
std::optional<Key> PhysicalKey(SDL_Keycode sym) {
    // Keycodes follow the keyboard layout, so this is the letter the key types, not its position.
    // The table avoids relying on the order of the letters in Key.
    if (sym >= SDLK_a && sym <= SDLK_z) {
        static constexpr Key kLetters[26] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                             Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                             Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
        return kLetters[sym - SDLK_a];
    }
    // Relies on Num0 and the digits after it being consecutive in Key: SDLK_3 becomes Num0 + 3.
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    switch (sym) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_TAB: return Key::Tab;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape; // a phone's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_F11: return Key::F11;
    // "+" is a shifted "=" on many layouts: the unshifted key counts, so no Shift is needed.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return Key::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return Key::Minus;
    default: return std::nullopt;
    }
}

// Buttons without an engine name, such as the guide button or the stick clicks, give nullopt, and
// Handle then ignores the event.
std::optional<PadButton> Button(std::uint8_t b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
    }
}

// A source's bit in SdlInput::held_: the keyboard's keys first, then the controller's buttons.
constexpr int kPadBit0 = static_cast<int>(Key::Count);
// A bit past the mask's end would make bitset::set throw, so a Key or PadButton list that grows
// too long has to fail at compile time.
static_assert(kPadBit0 + static_cast<int>(PadButton::Count) <= 128, "key sources do not fit the held masks");

// Stick positions inside this fraction of the full throw count as centred.
constexpr float kStickDeadZone = 0.2f;
} // namespace

// Records one source's state for a game key and queues a key event only when the key goes from no
// source to some, or back. With two sources on one key, the second press and the first release
// queue nothing. A repeated press or release from the same source changes nothing either.
void SdlInput::Source(int logicalKey, int bit, bool down, Input& input) {
    auto& h = held_[static_cast<std::size_t>(logicalKey)];
    const bool was = h.any();
    h.set(static_cast<std::size_t>(bit), down);
    const bool is = h.any();
    if (was != is) input.QueueKey(static_cast<Key>(logicalKey), is);
}

SdlInput::Result SdlInput::Handle(const SDL_Event& e, Input& input) {
    auto flushMove = [&] {
        if (!pendingMove_) return;
        pendingMove_ = false;
        input.QueuePointer({PointerPhase::Move, {moveX_, moveY_}, 0});
    };
    // The stick's value stays in stickAxis_ while a pad direction overrides it, so releasing the
    // pad returns to the stick's position without a new stick event.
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
        // Auto-repeat is dropped before anything is noted, so holding a key counts as one press.
        if (e.key.repeat) return Result::Ignored;
        const bool down = e.type == SDL_KEYDOWN;
        if (down) Cursor::NoteMouseInUse(false);
        const auto physical = PhysicalKey(e.key.keysym.sym);
        if (!physical) return Result::Ignored;
        Key keys[3];
        if (down) {
            input.NotePhysicalKey(*physical);
            input.NoteDevice(InputDevice::Keyboard);
        }
        // One physical key can stand for several game keys, at most the three that fit in the
        // array. Each is held under the same source bit, the physical key's own number.
        const int n = input.bindings().Translate(*physical, keys);
        for (int k = 0; k < n; ++k) Source(static_cast<int>(keys[k]), static_cast<int>(*physical), down, input);
        if (down && *physical == Key::F11) return Result::ToggleFullscreen;
        return Result::Handled;
    }
    case SDL_TEXTINPUT: input.QueueText(e.text.text); return Result::Handled;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; they come through the finger events.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Result::Ignored;
        Cursor::NoteMouseInUse(true);
        // The stored move has to go out first, so that the pointer reaches its latest position
        // before the press or release that followed it.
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
        // The reverse of the synthetic mouse events: touches SDL makes from the mouse are dropped,
        // since the mouse events already cover them.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return Result::Ignored;
        Cursor::NoteMouseInUse(false);
        // With a logical size set, SDL gives finger positions as fractions of the view.
        const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Press
                                   : e.type == SDL_FINGERUP ? PointerPhase::Release
                                                            : PointerPhase::Move;
        // The fractions are scaled to the logical view: (0.5, 0.25) becomes (640, 180).
        input.QueuePointer({phase, {e.tfinger.x * 1280.0f, e.tfinger.y * 720.0f},
                            static_cast<int>(e.tfinger.fingerId) + 1});
        return Result::Handled;
    }
    // SDL sends axis and button events only for opened controllers. Here `which` is a device
    // index, but on removal it is an instance id, which is how the handle is found again without
    // being stored.
    case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); return Result::Handled;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
        return Result::Handled;
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return Result::Ignored;
        Cursor::NoteMouseInUse(false);
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        // The raw range is lopsided: -32768 / 32767 falls just below -1 and is clamped.
        v = v < -1 ? -1 : v > 1 ? 1 : v;
        // Values outside the dead zone are not rescaled: 6553 gives 0, while 6554 gives about 0.2.
        if (std::fabs(v) < kStickDeadZone) v = 0;
        // Jitter inside the dead zone ends here, because 0 equals the stored 0.
        if (v == stickAxis_) return Result::Handled;
        if (v != 0) input.NoteDevice(InputDevice::Controller);
        stickAxis_ = v;
        queueAxis();
        return Result::Handled;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (down) Cursor::NoteMouseInUse(false);
        const auto button = Button(e.cbutton.button);
        if (!button) return Result::Ignored;
        const int bit = kPadBit0 + static_cast<int>(*button);
        if (down) {
            input.NotePadButton(*button);
            input.NoteDevice(InputDevice::Controller);
        }
        // Menus on a controller: the d-pad moves between controls and A presses the chosen one.
        switch (*button) {
        case PadButton::DpadUp: Source(static_cast<int>(Key::Up), bit, down, input); break;
        case PadButton::DpadDown: Source(static_cast<int>(Key::Down), bit, down, input); break;
        case PadButton::DpadLeft: Source(static_cast<int>(Key::Left), bit, down, input); break;
        case PadButton::DpadRight: Source(static_cast<int>(Key::Right), bit, down, input); break;
        case PadButton::A: Source(static_cast<int>(Key::Return), bit, down, input); break;
        default: break;
        }
        // The binding applies on top of the menu key above, so one button can hold two game keys,
        // each with its own entry in held_.
        const auto action = input.bindings().ActionOfButton(*button);
        if (!action) return Result::Handled;
        if (*action == PlayerAction::Left || *action == PlayerAction::Right) {
            const float dir = *action == PlayerAction::Left ? -1.0f : 1.0f;
            // A release clears the axis only if its direction is the current one: with Left held,
            // pressing Right gives 1, and letting go of Left keeps it at 1.
            if (down) padAxis_ = dir;
            else if (padAxis_ == dir) padAxis_ = 0;
            queueAxis();
        } else {
            Source(static_cast<int>(KeyBindings::ActionKey(*action)), bit, down, input);
        }
        return Result::Handled;
    }
    default: return Result::Ignored;
    }
}

void SdlInput::EndOfPump(Input& input) {
    // Sends the last stored position once; after a press or release has already flushed it, there
    // is nothing left to send.
    if (!pendingMove_) return;
    pendingMove_ = false;
    input.QueuePointer({PointerPhase::Move, {moveX_, moveY_}, 0});
}

} // namespace lb
