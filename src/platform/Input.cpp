/*
 * Turns queued device events into the input state of one frame. The Queue and Note calls only
 * store events and raise queued_; BeginFrame moves them into the fields that the getters read, so
 * the answers stay the same until the next BeginFrame. Keys going down or up, text and pointer
 * events last one frame, while held keys, the last pointer position and the axis persist.
 */
#include "platform/Input.hpp"

#include "platform/Engine.hpp"

namespace lb {

namespace {
// Entry i names the key with enum value i, such as "Space" at 0 and "Escape" at 3. A key added to
// the enum needs its name at the same position, or lookups in both directions go wrong.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Space", "A", "D", "Escape", "Return", "Backspace", "Left", "Right", "Up", "Down",
    "J", "LeftCtrl", "F11", "W", "S", "Tab",
    "B", "C", "E", "F", "G", "H", "I", "K", "L", "M", "N", "O", "P", "Q", "R", "T", "U", "V", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "RightCtrl", "LeftShift", "RightShift", "LeftAlt", "RightAlt", "Plus", "Minus"};
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view KeyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }

void Input::QueueKey(Key k, bool down) {
    queuedKeys_.push_back({k, down});
    queued_ = true;
}

void Input::QueuePhysicalKey(Key physical, bool down) {
    // Only a press counts as the physical key and device of the frame. A release is still
    // translated below, so that the game key it stands for stops being held.
    if (down) {
        NotePhysicalKey(physical);
        queuedDevice_ = InputDevice::Keyboard;
    }
    Key keys[3];
    const int n = bindings_.Translate(physical, keys);
    for (int i = 0; i < n; ++i) QueueKey(keys[i], down);
}
// Room for a busy frame's events from the start, so that the first key press or tap of a
// run queues them without allocating.
Input::Input() {
    queuedKeys_.reserve(32);
    queuedPointers_.reserve(16);
    pointers_.reserve(16);
    queuedText_.reserve(64);
    text_.reserve(64);
}

void Input::QueueText(std::string_view utf8) {
    queuedText_ += utf8;
    queued_ = true;
}
void Input::QueuePointer(PointerInput p) {
    queuedPointers_.push_back(p);
    queued_ = true;
    if (p.phase == PointerPhase::Press) queuedDevice_ = InputDevice::Pointer;
}
void Input::QueueAxis(float value) {
    queuedAxis_ = value;
    axisQueued_ = true;
    queued_ = true;
}

void Input::BeginFrame() {
    // A quiet frame right after a key press must still run once: nothing is queued, but down_ and
    // up_ hold last frame's edges and have to be cleared.
    if (!queued_ && frameEmpty_) return; // the state the code below would leave is there
    queued_ = false;
    // When several devices were noted since the last frame, the latest one wins; when none was,
    // the previous device stays.
    if (queuedDevice_) lastDevice_ = *queuedDevice_;
    queuedDevice_.reset();
    physical_ = queuedPhysical_;
    button_ = queuedButton_;
    queuedPhysical_.reset();
    queuedButton_.reset();
    down_.fill(false);
    up_.fill(false);
    focusLost_ = queuedFocusLost_;
    queuedFocusLost_ = false;
    for (const KeyEvent& e : queuedKeys_) {
        if (recordHook_) {
            InputEvent ev;
            ev.type = InputEvent::Type::Key;
            ev.key = e.key;
            ev.down = e.down;
            recordHook_(ev);
        }
        const size_t i = Index(e.key);
        if (e.down) {
            // An edge is set only when the held state flips, so a repeated press gives no second
            // down. A press and release queued for the same frame set both down_ and up_ and leave
            // held_ false.
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
        } else {
            if (held_[i]) up_[i] = true;
            held_[i] = false;
        }
    }
    queuedKeys_.clear();
    // Swapping hands last frame's buffer back to the queue, so both keep their capacity and
    // ordinary frames need no allocation.
    pointers_.swap(queuedPointers_);
    queuedPointers_.clear();
    for (const PointerInput& p : pointers_) {
        if (recordHook_) {
            InputEvent ev;
            ev.type = InputEvent::Type::Pointer;
            ev.pointer = p;
            recordHook_(ev);
        }
        lastPointer_ = p.position;
        if (p.phase == PointerPhase::Press) pointerHeld_ = true;
        if (p.phase == PointerPhase::Release) pointerHeld_ = false;
    }
    text_.swap(queuedText_);
    queuedText_.clear();
    if (recordHook_ && !text_.empty()) {
        InputEvent ev;
        ev.type = InputEvent::Type::Text;
        ev.text = text_;
        recordHook_(ev);
    }
    if (axisQueued_) {
        if (recordHook_) {
            InputEvent ev;
            ev.type = InputEvent::Type::Axis;
            ev.axis = queuedAxis_.value_or(0.0f);
            recordHook_(ev);
        }
        axis_ = queuedAxis_;
        axisQueued_ = false;
    }
    bool keys = false;
    for (std::size_t i = 0; i < down_.size(); ++i) keys = keys || down_[i] || up_[i];
    // Held keys do not count: they need no clearing, so a frame in which a key is merely held can
    // be followed by the early return.
    frameEmpty_ = !keys && pointers_.empty() && text_.empty() && !physical_ && !button_ && !focusLost_;
}

bool Input::KeyDown(Key k) { return Engine::Current().input().GetKeyDown(k); }
bool Input::KeyUp(Key k) { return Engine::Current().input().GetKeyUp(k); }
bool Input::KeyHeld(Key k) { return Engine::Current().input().GetKey(k); }

} // namespace lb
