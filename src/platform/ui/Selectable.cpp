#include "platform/ui/Selectable.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"

namespace lb {

void Selectable::Load(Fields& f) {
    f.Read("interactable", interactable);
    f.Read("normalColor", colors.normal);
    f.Read("highlightedColor", colors.highlighted);
    f.Read("pressedColor", colors.pressed);
    f.Read("selectedColor", colors.selected);
    f.Read("disabledColor", colors.disabled);
    if (f.Has("targetGraphic")) f.Read("targetGraphic", targetObject_);
}

void Selectable::Awake() {
    if (!targetGraphic && targetObject_) targetGraphic = targetObject_->GetComponent<Graphic>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::Start() {
    // Content references are complete by now.
    if (!targetGraphic && targetObject_) targetGraphic = targetObject_->GetComponent<Graphic>();
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>(); // added after this component
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    pointerInside_ = 0;
    pointerDown_ = false;
    if (Graphic* g = targetGraphic.get()) g->tint = colors.normal;
}

void Selectable::LateUpdate() { ApplyTint(); }

bool Selectable::isSelected() const {
    const EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_ > 0) return SelectionState::Pressed;
    if (pointerInside_ > 0) return SelectionState::Highlighted;
    if (isSelected()) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (currentState()) {
    case SelectionState::Normal: g->tint = colors.normal; break;
    case SelectionState::Highlighted: g->tint = colors.highlighted; break;
    case SelectionState::Pressed: g->tint = colors.pressed; break;
    case SelectionState::Selected: g->tint = colors.selected; break;
    case SelectionState::Disabled: g->tint = colors.disabled; break;
    }
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pointerDown_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    ++pointerInside_;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    if (pointerInside_ > 0) --pointerInside_;
    ApplyTint();
}

void Selectable::OnSelect() { ApplyTint(); }
void Selectable::OnDeselect() { ApplyTint(); }

} // namespace lb
