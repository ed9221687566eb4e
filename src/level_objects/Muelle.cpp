/*
 * Start looks up the hero's rigid body once, and each trigger entry by the hero's body then sets
 * its vertical velocity and plays the sound.
 */
#include "level_objects/Muelle.hpp"

#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void Muelle::Load(Fields& f) {
    f.Read("fuerzaMuelle", fuerzaMuelle);
    f.Read("audioClip", audioClip);
    f.Read("volumen", volumen);
}

void Muelle::Start() {
    if (GameObject* per = gameObject().scene().Find("PersonajeBrizno")) rg2d = per->GetComponent<Rigidbody2D>();
    audio = GetComponent<AudioSource>();
}

void Muelle::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player")) return; // the head alone does not bounce
    // With the default 30, a hero falling at -12 and one at rest both leave at 30; sideways speed
    // is kept.
    if (rg2d) rg2d->SetVelocity({rg2d->velocity().x, static_cast<float>(fuerzaMuelle)}); // replaced, not added
    if (audio) audio->PlayOneShot(audioClip, volumen);
}

} // namespace lb
