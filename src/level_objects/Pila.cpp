#include "level_objects/Pila.hpp"

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/Light.hpp"

namespace lb {

void Pila::Awake() {
    luz = gameObject().GetComponentInChildren<Light>(true);
    audioSour = GetComponent<AudioSource>();
    // A respawn before this battery's first frame must not shrink it to nothing.
    localScaleIni = transform().localScale();
    Engine::Current().notifications().AddObserver(*this, "ReaparecerPila",
                                                  [this](const Notification&) { ReaparecerPila(); });
}

void Pila::Start() {
    if (regex.IsMatch(Engine::Current().scenes().activeScene().name())) range = rangeNigth;
    localScaleIni = transform().localScale();
    if (luz) luz->range = range;
    capaSuelo_ = LayerMask::GetMask({"CapaSuelo"});
    // Fixed world lines, rising from lower left to upper right on each side of the centre.
    const Vector3 p = transform().position();
    vectOrigUp = {p.x - 0.7f, p.y - 0.35f, 0};
    vectDestUp = {p.x + 0.3f, p.y + 0.6f, 0};
    vectOrigDown = {p.x - 0.3f, p.y - 0.7f, 0};
    vectDestDown = {p.x + 0.7f, p.y + 0.3f, 0};
}

bool Pila::EsPersonaje(const RaycastHit2D& hit) {
    return hit.collider && (hit.collider->CompareTag("Player") || hit.collider->CompareTag("Cabeza"));
}

void Pila::Update() {
    if (ocultado) return;
    rayoUp = Physics2D::Linecast(vectOrigUp, vectDestUp, capaSuelo_);
    rayoDown = Physics2D::Linecast(vectOrigDown, vectDestDown, capaSuelo_);
    // Once per frame, even when both lines see the hero.
    if (EsPersonaje(rayoUp) || EsPersonaje(rayoDown)) AumentarBateria();
}

void Pila::FixedUpdate() {
    luzint += aumento;
    if (luz) luz->intensity = luzint;
    if (luzint >= max) luzint = min; // the top step is shown before the drop
}

void Pila::AumentarBateria() {
    Engine::Current().notifications().Post(this, "LlenarBarraBateria");
    if (audioSour) audioSour->Play();
    transform().SetLocalScale({0, 0, 0}); // hidden; the object stays active for its sound
    ocultado = true;
    if (luz) luz->SetEnabled(false);
    SetEnabled(false);
}

void Pila::ReaparecerPila() {
    transform().SetLocalScale(localScaleIni);
    SetEnabled(true);
    if (luz) luz->SetEnabled(true);
    ocultado = false;
}

} // namespace lb
