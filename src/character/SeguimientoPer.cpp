/*
 * Awake finds the character once by object name; Update then copies only its x and does not search
 * again.
 */
#include "character/SeguimientoPer.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

namespace lb {

void SeguimientoPer::Awake() {
    if (GameObject* p = gameObject().scene().Find("PersonajeBrizno")) posPersonaje = &p->transform();
}

void SeguimientoPer::Update() {
    const Transform* per = posPersonaje.get();
    // With no character the object stays put.
    if (!per) return;
    Transform& t = transform();
    const Vector3 own = t.position();
    t.SetPosition({per->position().x, own.y, own.z});
}

} // namespace lb
