#include "platform/ui/Selectable.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"

#include <cstring>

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
    seen_.known = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(colors.normal);
}

void Selectable::LateUpdate() {
    // Most frames nothing that decides the tint moved: the target is not even looked at.
    if (TintStillHolds()) return;
    ApplyTint();
}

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

const Color& Selectable::ColourOf(SelectionState s) const {
    switch (s) {
    case SelectionState::Highlighted: return colors.highlighted;
    case SelectionState::Pressed: return colors.pressed;
    case SelectionState::Selected: return colors.selected;
    case SelectionState::Disabled: return colors.disabled;
    case SelectionState::Normal: break;
    }
    return colors.normal;
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    // Without a live target nothing is known: the next one may even be made where the
    // last one lay, and be given by that same address.
    seen_.known = g != nullptr;
    if (!g) return;
    const SelectionState state = currentState();
    g->SetTint(ColourOf(state));
    seen_.interactable = interactable;
    seen_.live = isActiveAndEnabled();
    seen_.state = state;
    seen_.colour = ColourOf(state);
    seen_.target = targetGraphic.address();
    seen_.events = EventSystem::current();
    seen_.tints = Graphic::tintChanges(); // after our own write
    seen_.selections = EventSystem::selectionChanges();
    seen_.lives = Object::LivesEnded(); // the target, or the selected object, gone
}

bool Selectable::TintStillHolds() const {
    return seen_.known && seen_.tints == Graphic::tintChanges() && seen_.lives == Object::LivesEnded() &&
           seen_.selections == EventSystem::selectionChanges() && seen_.interactable == interactable &&
           seen_.live == isActiveAndEnabled() && seen_.target == targetGraphic.address() &&
           std::memcmp(&seen_.colour, &ColourOf(seen_.state), sizeof(Color)) == 0 &&
           seen_.events == EventSystem::current();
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
