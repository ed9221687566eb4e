/*
 * Handles the arrow buttons by the tag of the object selected in the EventSystem, not by the
 * event's own data. Click and exit share StopIfArrow, which sends "Detener" to the character found
 * at Start.
 */
#include "character/Btns_Der_izq.hpp"

#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/EventSystem.hpp"

namespace lb {

void Btns_Der_izq::Start() { Personaje_ = gameObject().scene().Find("PersonajeBrizno"); }

// Gives an empty string when there is no event system or no selection, which matches neither
// arrow.
std::string Btns_Der_izq::SelectedTag() const {
    EventSystem* es = EventSystem::current();
    GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
    return sel ? sel->tag : std::string();
}

void Btns_Der_izq::OnPointerDown(const PointerEvent&) {
    const std::string tag = SelectedTag();
    Log::Line("---> Down" + tag);
    if (!Personaje_) return;
    // The character has no method of these names, so the presses move nothing.
    if (tag == "Derecha") Personaje_->SendMessage("MoverDerecha");
    else if (tag == "Izquierda") Personaje_->SendMessage("MoverIzquierda");
}

void Btns_Der_izq::StopIfArrow() {
    const std::string tag = SelectedTag();
    // The selection is read when the event arrives, so the stop is sent only if an arrow is
    // selected at that moment.
    if (Personaje_ && (tag == "Derecha" || tag == "Izquierda")) Personaje_->SendMessage("Detener");
}

void Btns_Der_izq::OnPointerClick(const PointerEvent&) { StopIfArrow(); }
void Btns_Der_izq::OnPointerExit(const PointerEvent&) { StopIfArrow(); }

} // namespace lb
