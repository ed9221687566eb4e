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
    const Color& colour = ColourOf(currentState());
    g->SetTint(colour);
    seen_.interactable = interactable;
    seen_.live = isActiveAndEnabled();
    seen_.source = &colour;
    std::memcpy(seen_.colourBits, &colour, sizeof(Color));
    seen_.target = targetGraphic.address();
    // The event system in use is made and installed with the UI, and one made or
    // destroyed counts as a selection change: the count stands for the selection too.
    seen_.selections = EventSystem::selectionChanges();
    seen_.tints = Graphic::tintChanges(); // after our own write
    seen_.lives = Object::LivesEnded(); // the target, or the selected object, gone
}

bool Selectable::TintStillHolds() const {
    static_assert(sizeof(Color) == sizeof(seen_.colourBits));
    if (!seen_.known || seen_.tints != Graphic::tintChanges() || seen_.lives != Object::LivesEnded() ||
        seen_.selections != EventSystem::selectionChanges() || seen_.interactable != interactable ||
        seen_.live != isActiveAndEnabled() || seen_.target != targetGraphic.address())
        return false;
    std::uint64_t now[2];
    std::memcpy(now, seen_.source, sizeof(Color));
    return now[0] == seen_.colourBits[0] && now[1] == seen_.colourBits[1];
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
