#include "level_objects/Cargador.hpp"

#include "level/LevelManager.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace lb {

void Cargador::Awake() {
    Scene& scene = gameObject().scene();
    personaje = scene.Find("PersonajeBrizno");
    if (GameObject* lm = scene.Find("LevelManager")) levelManager = lm->GetComponent<LevelManager>();
    rendererCarg = gameObject().GetComponentInChildren<SpriteRenderer>(true);
    audioSour = GetComponent<AudioSource>();
    StateReport::Provide(*this, "charger", [this] { return StateValue(std::string(Estado())); });
}

const char* Cargador::Estado() const {
    if (guardado) return "stowed";
    return personaje && transform().IsChildOf(&personaje->transform()) ? "carried" : "lying";
}

void Cargador::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player") && !other.CompareTag("Cabeza")) return;
    if (!personaje || (levelManager && levelManager->Reviviendo())) return;
    Transform& per = personaje->transform();
    transform().SetParent(&per);
    // The lying charger may use a lit material; carried it is drawn plain.
    if (rendererCarg) rendererCarg->shader = "Sprites/Default";
    if (audioSour) audioSour->Play();
    // Kept negated in the field: picked up facing left, it sits on the hero's other side.
    if (per.FacesLeft()) desplazamientoX = -desplazamientoX;
    const Vector3 p = per.position();
    transform().SetPosition({p.x + desplazamientoX, p.y - desplazamientoY, desplazamientoZ});
}

} // namespace lb
