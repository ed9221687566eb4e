#include "character/SeguimientoPer.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace lb {

void SeguimientoPer::Awake() {
    if (GameObject* p = gameObject().scene().Find("PersonajeBrizno")) posPersonaje = &p->transform();
}

void SeguimientoPer::Update() {
    if (!posPersonaje) return;
    const Vector3 own = transform().position();
    transform().SetPosition({posPersonaje->position().x, own.y, own.z});
}

} // namespace lb
