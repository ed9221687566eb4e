/*
 * Looks up the character once at Start and turns presses on tagged buttons into messages to it;
 * without a character, presses do nothing.
 */
#include "character/BotonesControl.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/PointerEvent.hpp"

namespace lb {

void BotonesControl::Start() { Personaje_ = gameObject().scene().Find("PersonajeBrizno"); }

void BotonesControl::OnPointerDown(const PointerEvent& e) {
    GameObject* under = e.pointerEnter ? e.pointerEnter : e.pointerPress;
    if (!under || !Personaje_) return;
    const std::string& tag = under->tag;
    // Two separate substring tests: a tag with both words sends both messages, shooting first.
    if (tag.find("Disparar") != std::string::npos) Personaje_->SendMessage("Disparar");
    if (tag.find("Saltar") != std::string::npos) Personaje_->SendMessage("Saltar");
}

} // namespace lb
