/*
 * Shifts the background's texture offset each frame by the velocity of the body found in Start,
 * and does nothing if either is gone.
 */
#include "character/EfectoParallax.hpp"

#include "character/Personaje.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/ScrollingBackground.hpp"

namespace lb {

void EfectoParallax::Start() {
    renderFondo = GetComponent<ScrollingBackground>();
    if (GameObject* p = gameObject().scene().Find("PersonajeBrizno")) {
        personaje = p->GetComponent<Personaje>();
        posPersonaje = p->GetComponent<Rigidbody2D>();
    }
}

void EfectoParallax::Update() {
    ScrollingBackground* fondo = renderFondo.get();
    const Rigidbody2D* rb = posPersonaje.get();
    if (!fondo || !rb) return;
    Vector2& offset = fondo->material().mainTextureOffset;
    // The step is per frame, not scaled by time: 20 units/s adds 0.002 a frame.
    float x = offset.x + rb->velocity().x * 0.0001f;
    // Riding a platform: drift against the platform's direction.
    if (rb->transform().parent())
        if (const Personaje* per = personaje.get()) x += per->DestinoPlatform() >= 0 ? -0.0001f : 0.0001f;
    // offset refers to the material's own value, so this moves the texture; y is held at 0.
    offset = {x, 0};
}

} // namespace lb
