#pragma once
// Input of the current frame: keys that went down or up, keys held, pointer events, typed
// text and the on-screen joystick's horizontal axis. Backends (SDL, the input script,
// tests) queue events; BeginFrame applies them at the start of each frame.
#include "platform/Key.hpp"
#include "platform/KeyBindings.hpp"
#include "platform/Math.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb {


enum class PointerPhase : std::uint8_t { Press, Move, Release };

// What the player used last: a finger (or the mouse, which acts as one), the keyboard or a
// game controller. The touch controls show while it is a pointer.
enum class InputDevice : std::uint8_t { None, Pointer, Keyboard, Controller };

struct PointerInput {
    PointerPhase phase;
    Vector2 position; // screen pixels of the 1280x720 logical view, y down
    int pointerId = 0; // 0: mouse; touches use their finger id + 1
};

// One event as BeginFrame applies it; the input recorder listens to these.
struct InputEvent {
    enum class Type : std::uint8_t { Key, Text, Pointer, Axis };
    Type type = Type::Key;
    Key key = Key::Space;
    bool down = false;
    std::string text;
    PointerInput pointer{PointerPhase::Press, {}, 0};
    float axis = 0;
};

class Input {
public:
    Input();

    // ---- Queued by backends; applied at the next BeginFrame ----
    void QueueKey(Key k, bool down);
    // A key as the keyboard or a script presses it: queued as the game keys it stands for
    // under the current bindings.
    void QueuePhysicalKey(Key physical, bool down);
    // The keyboard key or controller button pressed, before any binding (the controls
    // screen waits for one to bind it).
    void NotePhysicalKey(Key physical) {
        queuedPhysical_ = physical;
        queued_ = true;
    }
    void NotePadButton(PadButton b) {
        queuedButton_ = b;
        queued_ = true;
    }
    void QueueText(std::string_view utf8);
    void QueuePointer(PointerInput p);
    // Sets the joystick's axis as if a finger held it there (the input script's "axis").
    void QueueAxis(float value);
    // The window lost the focus or was minimised (applied at the next BeginFrame).
    void QueueFocusLost() {
        queuedFocusLost_ = true;
        queued_ = true;
    }

    // ---- Engine ----
    void BeginFrame();
    // Called for every event BeginFrame applies, in the order applied (keys, pointers,
    // text, axis). One listener at a time; an empty function removes it.
    void SetRecordHook(std::function<void(const InputEvent&)> hook) { recordHook_ = std::move(hook); }

    // Which keys and buttons perform the player's actions (the options screen changes them).
    KeyBindings& bindings() { return bindings_; }
    const KeyBindings& bindings() const { return bindings_; }

    // ---- Read by game code ----
    bool GetKeyDown(Key k) const { return down_[Index(k)]; }
    bool GetKeyUp(Key k) const { return up_[Index(k)]; }
    bool GetKey(Key k) const { return held_[Index(k)]; }
    const std::string& textThisFrame() const { return text_; }
    std::optional<Key> physicalKeyDownThisFrame() const { return physical_; }
    // Backends say which device an event came from; keys and pointers tell by themselves.
    void NoteDevice(InputDevice d) {
        queuedDevice_ = d;
        queued_ = true;
    }
    InputDevice lastDevice() const { return lastDevice_; }
    std::optional<PadButton> padButtonDownThisFrame() const { return button_; }
    const std::vector<PointerInput>& pointersThisFrame() const { return pointers_; }
    // The axis set by the input script or a controller stick, if one was set since the last
    // release; the on-screen joystick reads it.
    std::optional<float> axisOverride() const { return axis_; }
    bool focusLostThisFrame() const { return focusLost_; }
    Vector2 lastPointerPosition() const { return lastPointer_; }
    bool pointerHeld() const { return pointerHeld_; }

    // Static access for game code.
    static bool KeyDown(Key k);
    static bool KeyUp(Key k);
    static bool KeyHeld(Key k);

private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    struct KeyEvent {
        Key key;
        bool down;
    };
    std::vector<KeyEvent> queuedKeys_;
    std::vector<PointerInput> queuedPointers_;
    std::string queuedText_;
    std::optional<float> queuedAxis_;
    bool axisQueued_ = false;

    std::array<bool, static_cast<size_t>(Key::Count)> down_{}, up_{}, held_{};
    std::vector<PointerInput> pointers_;
    std::string text_;
    std::optional<float> axis_;
    Vector2 lastPointer_{};
    bool pointerHeld_ = false;
    bool queuedFocusLost_ = false, focusLost_ = false;
    std::function<void(const InputEvent&)> recordHook_;
    KeyBindings bindings_;
    std::optional<Key> queuedPhysical_, physical_;
    std::optional<PadButton> queuedButton_, button_;
    std::optional<InputDevice> queuedDevice_;
    InputDevice lastDevice_ = InputDevice::None;
    // Something was queued since the last BeginFrame; and whether that one left the
    // frame's state empty (no key went down or up, no pointer, text, key or button noted,
    // no focus lost). Most frames have no input: with both unset there is nothing to do.
    bool queued_ = false;
    bool frameEmpty_ = true;
};

} // namespace lb
