#pragma once
// A one-line text field. A press on it (which selects it) focuses it; while focused, typed
// text is appended and Backspace removes the last character (a whole UTF-8 sequence);
// Return, or losing the selection, ends the edit (onEndEdit); hiding the field stops it
// without a call. While focused, a caret blinks after the text. Text is kept as valid UTF-8 without
// control characters, and characterLimit (0: none) counts characters, not bytes.
#include "platform/Object.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

#include <cstdint>
#include <string>

namespace lb {

class Text;
class Graphic;
class GameObject;

class InputField final : public Selectable {
public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    std::string_view TypeName() const override { return "InputField"; }
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    const std::string& text() const { return text_; }
    // Sanitised and cut to the limit like typed text; notifies when it changed.
    void SetText(const std::string& t);
    bool isFocused() const { return focused_; }
    // The blinking bar after the text while the field is focused (null until first focused).
    GameObject* caret() const { return caret_.get(); }
    void ActivateInputField();
    void DeactivateInputField();
    // Whether focusing a field brings up the platform's own on-screen keyboard (phones and
    // tablets do; desktops do not).
    static bool PlatformShowsKeyboard();

private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
    Ref<GameObject> textObject_, placeholderObject_; // from content, resolved on creation
    Ref<GameObject> caret_;
    double focusedAt_ = 0;
    std::uint64_t focusedFrame_ = ~std::uint64_t{0};
};

// UTF-8 helpers (also used by game code that validates names).
namespace utf8 {
// Number of characters (code points) in valid UTF-8.
int Length(const std::string& s);
// Keeps the valid sequences of s and drops bytes that are not valid UTF-8, and control
// characters (a one-line field takes no line breaks or tabs).
std::string Sanitize(const std::string& s);
// Removes the last character (no-op on empty text).
void PopBack(std::string& s);
// The first n characters.
std::string Prefix(const std::string& s, int n);
} // namespace utf8

} // namespace lb
