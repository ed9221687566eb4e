#include "platform/ui/InputField.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <SDL.h>

namespace lb {

namespace utf8 {

namespace {
// Decodes one sequence at s[i]; returns its length, or 0 when it is not valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
size_t Decode(const std::string& s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const size_t left = s.size() - i;
    const unsigned char c = b(0);
    auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        cp = (char32_t(c & 0x1F) << 6) | (b(1) & 0x3F);
        return 2;
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        cp = (char32_t(c & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        cp = (char32_t(c & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) | (char32_t(b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        if (cp < 0x10000 || cp > 0x10FFFF) return 0;
        return 4;
    }
    return 0;
}

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0); }
} // namespace

int Length(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = Decode(s, i, cp);
        i += len ? len : 1;
        ++n;
    }
    return n;
}

std::string Sanitize(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = Decode(s, i, cp);
        if (len == 0) {
            ++i;
            continue;
        }
        if (!IsControl(cp)) out.append(s, i, len);
        i += len;
    }
    return out;
}

void PopBack(std::string& s) {
    if (s.empty()) return;
    size_t i = s.size() - 1;
    // Step back over continuation bytes to the sequence's lead byte (at most 3).
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && s.size() - i < 4) --i;
    s.erase(i);
}

std::string Prefix(const std::string& s, int n) {
    if (n <= 0) return {};
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        char32_t cp = 0;
        const size_t len = Decode(s, i, cp);
        i += len ? len : 1;
    }
    return s.substr(0, i);
}

} // namespace utf8

void InputField::Load(Fields& f) {
    Selectable::Load(f);
    f.Read("characterLimit", characterLimit);
    std::string initial;
    f.Read("text", initial);
    text_ = utf8::Sanitize(initial);
    if (characterLimit > 0) text_ = utf8::Prefix(text_, characterLimit);
    if (f.Has("textComponent")) f.Read("textComponent", textObject_);
    if (f.Has("placeholder")) f.Read("placeholder", placeholderObject_);
}

void InputField::Start() {
    Selectable::Start();
    if (!textComponent && textObject_) textComponent = textObject_->GetComponent<Text>();
    if (!placeholder && placeholderObject_) placeholder = placeholderObject_->GetComponent<Graphic>();
    if (!textComponent) {
        // The first text below the field that is not the placeholder.
        for (Text* t : gameObject().GetComponentsInChildren<Text>(true))
            if (static_cast<Graphic*>(t) != placeholder.get()) {
                textComponent = t;
                break;
            }
    }
    Refresh();
}

void InputField::SetText(const std::string& t) {
    std::string s = utf8::Sanitize(t);
    if (characterLimit > 0) s = utf8::Prefix(s, characterLimit);
    if (s == text_) return;
    text_ = std::move(s);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Update() {
    if (!focused_ || !Engine::HasCurrent()) return;
    const Input& in = Engine::Current().input();
    std::string next = text_;
    if (!in.textThisFrame().empty()) {
        std::string typed = utf8::Sanitize(in.textThisFrame());
        if (characterLimit > 0) typed = utf8::Prefix(typed, characterLimit - utf8::Length(next));
        next += typed;
    }
    if (in.GetKeyDown(Key::Backspace)) utf8::PopBack(next);
    if (next != text_) {
        text_ = std::move(next);
        Refresh();
        onValueChanged.Invoke(text_);
    }
    // The Return that focused the field (a keyboard press on it) does not also end the edit.
    if (in.GetKeyDown(Key::Return) && Engine::Current().time().frameCount() != focusedFrame_) DeactivateInputField();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    Text* t = textComponent.get();
    if (!focused_ || !t) {
        if (caret_ && caret_->activeSelf()) caret_->SetActive(false);
        return;
    }
    if (!caret_) {
        GameObject* c = gameObject().scene().CreateObject("Caret", &t->transform());
        EnsureRectTransform(*c);
        auto* bar = c->AddComponent<Image>();
        bar->raycastTarget = false;
        caret_ = c;
    }
    // Half a second on, half off, from the moment of focus: a fresh focus shows it at once.
    const double since = Engine::Current().time().unscaledTime() - focusedAt_;
    const bool on = static_cast<long long>(since * 2.0) % 2 == 0;
    if (caret_->activeSelf() != on) caret_->SetActive(on);
    if (!on) return;
    // Just after the last character, wherever the text's alignment puts it.
    const ScreenRect r = LayoutRectOf(t->gameObject());
    const float w = text_.empty() ? 0 : t->PreferredSize().x;
    const float h = static_cast<float>(t->fontSize) * 1.1f;
    float x = r.x + w;
    const int a = static_cast<int>(t->alignment) % 3; // left, centre, right
    if (a == 1) x = r.x + (r.w + w) / 2;
    if (a == 2) x = r.xMax();
    auto& crt = EnsureRectTransform(*caret_);
    crt.Place({0, 0}, {x - r.x + 2, r.h / 2}, {3, h}, {0, 0.5f});
    if (auto* bar = caret_->GetComponent<Image>()) bar->color = t->color;
}

void InputField::OnDisable() {
    // Hidden or torn down with its scene: the edit just stops. Listeners are not called
    // here, since what they reach may be going away too.
    focused_ = false;
    Selectable::OnDisable();
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // Also when it is still selected after Return ended the edit.
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_) return;
    focused_ = true;
    if (Engine::HasCurrent()) {
        focusedAt_ = Engine::Current().time().unscaledTime();
        focusedFrame_ = Engine::Current().time().frameCount();
    }
    // Phones show their keyboard for this; desktops deliver text input anyway.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

bool InputField::PlatformShowsKeyboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasScreenKeyboardSupport() == SDL_TRUE;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

} // namespace lb
