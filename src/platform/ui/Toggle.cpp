/*
 * Holds an on/off value and mirrors it in whether a graphic is enabled; clicks go through SetIsOn,
 * which calls listeners only on a real change, while the silent setter just refreshes the graphic.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Graphic.hpp"

namespace lb {

void Toggle::Load(Fields& f) {
    Selectable::Load(f);
    f.Read("isOn", isOn_);
    if (f.Has("graphic")) f.Read("graphic", graphicObject_);
}

void Toggle::Start() {
    Selectable::Start();
    if (!graphic && graphicObject_) graphic = graphicObject_->GetComponent<Graphic>();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before listeners run, so one that reads isOn already gets the new value.
    isOn_ = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

} // namespace lb
