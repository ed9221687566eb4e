/*
 * Blinks the jump hint with two routines that take turns: Update starts IluminarCo, which starts
 * ApagarCo, which sets iluminado so that Update begins the next round. A press on the jump button
 * sets saltado, which breaks the cycle.
 */
#include "character/AnimacionBtnSalto.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/Text.hpp"

namespace lb {

void AnimacionBtnSalto::Load(Fields& f) {
    int r = colorRed, g = colorGreen, b = colorBlue;
    f.Read("colorRed", r);
    f.Read("colorGreen", g);
    f.Read("colorBlue", b);
    // The channels are read as int and clamped before narrowing: 300 becomes 255, where a bare
    // cast would wrap it to 44.
    auto byte = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    colorRed = byte(r);
    colorGreen = byte(g);
    colorBlue = byte(b);
}

void AnimacionBtnSalto::Start() {
    btn_saltar = gameObject().GetComponentInChildren<Image>();
    txt_saltar = gameObject().GetComponentInChildren<Text>();
}

void AnimacionBtnSalto::SetHint(std::uint8_t alpha, bool textShown) {
    if (btn_saltar) btn_saltar->color = Color(colorRed / 255.0f, colorGreen / 255.0f, colorBlue / 255.0f, alpha / 255.0f);
    if (txt_saltar) txt_saltar->SetEnabled(textShown);
}

void AnimacionBtnSalto::Update() {
    if (iluminado && !saltado) {
        iluminado = false;
        StartRoutine(IluminarCo());
    }
}

// The hidden half of the blink, whatever its name suggests; ApagarCo is the shown half.
Routine AnimacionBtnSalto::IluminarCo() {
    SetHint(0, false);
    co_await WaitSeconds(1.2f);
    // Jump may have been pressed during the wait; without this test the hint would come back.
    if (!saltado) StartRoutine(ApagarCo());
}

Routine AnimacionBtnSalto::ApagarCo() {
    SetHint(100, true);
    co_await WaitSeconds(1.2f);
    iluminado = true;
}

void AnimacionBtnSalto::OnPointerDown(const PointerEvent& e) {
    GameObject* under = e.pointerEnter ? e.pointerEnter : e.pointerPress;
    if (!under || under->tag.find("Saltar") == std::string::npos) return;
    saltado = true;
    SetHint(0, false);
}

} // namespace lb
