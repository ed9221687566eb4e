/*
 * Swaps a sprite's shader for a moment when a shot enters the object's trigger. Start puts the
 * sprite on the plain shader, and each shot starts a routine that returns at once if another is
 * still running.
 */
#include "enemies/luzherir.hpp"

#include "platform/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace lb {

namespace {
constexpr const char* kSinLuz = "Sprites/Default";
constexpr const char* kConLuz = "Sprites/Diffuse";
} // namespace

void luzherir::Start() {
    rendererCarg = gameObject().GetComponentInChildren<SpriteRenderer>();
    if (rendererCarg) rendererCarg->shader = kSinLuz;
}

void luzherir::OnTriggerEnter2D(Collider2D& other) {
    if (other.CompareTag("Disparo")) StartRoutine(Iluminar2());
}

Routine luzherir::Iluminar2() {
    if (!terminado) co_return; // a flash is already running
    // Taken before the wait and given back last, so the flag covers the whole time the lit shader
    // is on.
    terminado = false;
    if (rendererCarg) rendererCarg->shader = kConLuz;
    co_await WaitSeconds(duracion);
    if (rendererCarg) rendererCarg->shader = kSinLuz;
    terminado = true;
}

} // namespace lb
