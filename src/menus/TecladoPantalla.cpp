/*
 * Builds a pad of keys in code, keeps it hidden until it is needed and turns its taps into edits
 * of a text field. Awake creates the panel and wires each key to Pulsar, which edits the field
 * found through Campo or asks the menu to accept the name. mayusculas_ is the shared shift state:
 * after changing it, OnEnable and Pulsar call Etiquetar so that the labels show the case the next
 * letter gets. Update waits for a touch and a focused field, then opens the pad once.
 */
#include "menus/TecladoPantalla.hpp"

#include "menus/MenuPrincipal.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>

namespace lb {

namespace {
// Upper-case rows; the special keys are named by their symbols.
const char* const kRows[][10] = {
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
    {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
    {"A", "S", "D", "F", "G", "H", "J", "K", "L", "\u00d1"},
    {"\u21e7", "Z", "X", "C", "V", "B", "N", "M", "\u232b", nullptr},
    {"\u00c1", "\u00c9", "\u00cd", "\u00d3", "\u00da", "\u2714", nullptr, nullptr, nullptr, nullptr},
};
// These must match the symbols in kRows exactly, since keys are told apart by comparing their
// strings.
constexpr const char* kShift = "\u21e7";
constexpr const char* kBack = "\u232b";
constexpr const char* kAccept = "\u2714";
constexpr float kKeyW = 100, kKeyH = 50, kGap = 6, kTop = 448;

// Lower case of the pad's letters (ASCII, Ñ and the accented vowels).
std::string Lower(const std::string& s) {
    static const std::pair<const char*, const char*> accents[] = {{"\u00d1", "\u00f1"}, {"\u00c1", "\u00e1"},
                                                                 {"\u00c9", "\u00e9"}, {"\u00cd", "\u00ed"},
                                                                 {"\u00d3", "\u00f3"}, {"\u00da", "\u00fa"}};
    for (const auto& [up, low] : accents)
        if (s == up) return low;
    // One-byte strings only: "Q" becomes "q", while digits and symbols fall through unchanged.
    if (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') return std::string(1, static_cast<char>(s[0] - 'A' + 'a'));
    return s;
}
} // namespace

TecladoPantalla::TecladoPantalla() {
    RegisterMethod("AlternarTeclado", [this] { AlternarTeclado(); });
}

void TecladoPantalla::Load(Fields& f) { f.Read("campo", campo); }

// Looked up on each call; null when no object is set or it has no input field, so callers test the
// result.
InputField* TecladoPantalla::Campo() const { return campo ? campo->GetComponent<InputField>() : nullptr; }

void TecladoPantalla::Awake() {
    Scene& s = gameObject().scene();
    s.BeginBuild();
    GameObject* panel = s.CreateObject("Teclado", &transform());
    EnsureRectTransform(*panel).Place({0, 0}, {640, kTop - 8}, {1200, 5 * (kKeyH + kGap) + 10}, {0.5f, 0});
    auto* bg = panel->AddComponent<Image>();
    bg->color = Color(0.07f, 0.09f, 0.17f, 0.94f); // takes the taps between keys too
    const SpriteRef keySprite = Resources::LoadSprite("Sprites/UI:Panel_Claro");
    for (int r = 0; r < 5; ++r) {
        int count = 0;
        while (count < 10 && kRows[r][count]) ++count;
        // The last key has no gap after it: ten keys give 10 * 106 - 6 = 1054, so that row starts
        // at x = 600 - 527 = 73, where 600 is half the panel's width.
        const float rowW = static_cast<float>(count) * (kKeyW + kGap) - kGap;
        for (int c = 0; c < count; ++c) {
            const std::string key = kRows[r][c];
            const bool wide = key == kAccept;
            GameObject* k = s.CreateObject("Tecla " + key, &panel->transform());
            const float x = 600 - rowW / 2 + static_cast<float>(c) * (kKeyW + kGap);
            EnsureRectTransform(*k).Place({0, 0}, {x, 8 + static_cast<float>(r) * (kKeyH + kGap)},
                                          {wide ? kKeyW * 2 : kKeyW, kKeyH}, {0, 0});
            auto* img = k->AddComponent<Image>();
            img->sprite = keySprite;
            if (wide) img->color = Color(0.45f, 0.9f, 0.5f, 1);
            // The key string is captured by value, because the loop variable is gone by the time
            // of a tap.
            k->AddComponent<Button>()->onClick.AddListener([this, key] { Pulsar(key); });
            GameObject* label = s.CreateObject("Texto", &k->transform());
            EnsureRectTransform(*label).Stretch();
            auto* t = label->AddComponent<Text>();
            t->text = key;
            t->fontSize = 30;
            t->bold = true;
            t->alignment = TextAnchor::MiddleCenter;
            t->color = Color(0.12f, 0.13f, 0.2f, 1);
            // The label lies over the key and must not take the tap meant for its button.
            t->raycastTarget = false;
            t->wrap = false;
            if (key != kShift && key != kBack && key != kAccept) letras_.push_back({t, key});
        }
    }
    panel->SetActive(false);
    s.EndBuild();
    panel_ = panel;
}

void TecladoPantalla::OnEnable() {
    // Each opening of the form starts a name with a capital.
    mayusculas_ = true;
    Etiquetar();
}

void TecladoPantalla::Update() {
    // touchSeen_ stays set, so the touch may come long before the field gets the focus. Pointer 0
    // does not count as a touch.
    for (const PointerInput& p : Engine::Current().input().pointersThisFrame())
        if (p.pointerId != 0) touchSeen_ = true;
    const InputField* f = Campo();
    if (!autoOpened_ && touchSeen_ && f && f->isFocused() && !InputField::PlatformShowsKeyboard()) {
        autoOpened_ = true;
        Abrir(true);
    }
}

bool TecladoPantalla::abierto() const { return panel_ && panel_->activeSelf(); }

void TecladoPantalla::Abrir(bool abrir) {
    if (panel_) panel_->SetActive(abrir);
    // The field is selected on closing as well as on opening.
    if (InputField* f = Campo()) f->Select();
}

void TecladoPantalla::Pulsar(const std::string& tecla) {
    InputField* f = Campo();
    if (!f) return;
    if (tecla == kShift) {
        mayusculas_ = !mayusculas_;
    } else if (tecla == kBack) {
        std::string t = f->text();
        utf8::PopBack(t);
        f->SetText(t);
        // With the text emptied the next letter is a capital again; otherwise small letters
        // follow, even if shift was on.
        mayusculas_ = t.empty();
    } else if (tecla == kAccept) {
        // Accept returns early: the labels stay as they are and the field is not selected again.
        if (auto* menu = gameObject().GetComponentInParent<MenuPrincipal>()) menu->ValidarNomJugador();
        return;
    } else {
        f->SetText(f->text() + (mayusculas_ ? tecla : Lower(tecla)));
        mayusculas_ = false; // a capital, then small letters, as phone keyboards do
    }
    Etiquetar();
    f->Select(); // typing on a physical keyboard goes on in the field
}

void TecladoPantalla::Etiquetar() {
    for (auto& [label, upper] : letras_)
        if (Text* t = label.get()) t->text = mayusculas_ ? upper : Lower(upper);
}

} // namespace lb
