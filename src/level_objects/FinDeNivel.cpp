/*
 * Ends the level from a trigger contact, using the components that Awake looked up. The level
 * controller is required, while a missing animator, audio source or particle system just drops its
 * part of the show.
 */
#include "level_objects/FinDeNivel.hpp"

#include "level/LevelManager.hpp"
#include "level_objects/Cargador.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace lb {

void FinDeNivel::Load(Fields& f) { f.Read("audioClip", audioClip); }

void FinDeNivel::Awake() {
    if (GameObject* lm = gameObject().scene().Find("LevelManager")) levelManager = lm->GetComponent<LevelManager>();
    particulas = gameObject().GetComponentInChildren<ParticleSystem>(true);
    audioSour = GetComponent<AudioSource>();
    animator = GetComponent<Animator>();
}

void FinDeNivel::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Cargador")) return;
    if (!levelManager || levelManager->Reviviendo()) return;
    // A level already won or lost is not finished (again) by a charger drifting in.
    if (levelManager->nivelFinalizado) return;
    Transform& charger = other.transform();
    // Read before the charger is parked, which would lose the side it came from. With the socket
    // at x = 5, a charger at 4.2 gives 10; one at 5 or beyond gives -10.
    if (animator) animator->SetFloat("position", charger.position().x < transform().position().x ? 10.0f : -10.0f);
    charger.SetPosition({0, 0, 20});
    // Cargador::Estado tests this flag before the parent, so it reports "stowed" even while the
    // hero is still the parent.
    if (Cargador* c = other.gameObject().GetComponent<Cargador>()) c->guardado = true;
    levelManager->MostrarFinDeNivel();
    if (audioSour) {
        audioSour->PlayOneShot(audioClip);
        audioSour->PlayDelayed(retrasoSegundoSonido);
    }
    if (particulas) particulas->Play();
}

} // namespace lb
