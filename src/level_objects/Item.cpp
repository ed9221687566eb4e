#include "level_objects/Item.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"

namespace lb {

void Item::Load(Fields& f) {
    f.Read("audioClip", audioClip);
    f.Read("particulaCoger", particulaCoger);
}

void Item::Awake() { RegisterMethod("CogerMoneda", [this] { CogerMoneda(); }); }

void Item::Start() { audioSour = GetComponent<AudioSource>(); }

void Item::OnTriggerEnter2D(Collider2D& other) {
    if (!other.CompareTag("Player") && !other.CompareTag("Cabeza")) return;
    if (cogido) return; // body and head in the same step take it once
    cogido = true;
    transform().SetLocalScale({0, 0, 0});
    if (audioSour) audioSour->PlayOneShot(audioClip);
    const Vector3 p = transform().position();
    gameObject().scene().Instantiate(particulaCoger, p, transform().rotation());
    // Far above the play area while its sound plays.
    transform().SetPosition({p.x, p.y + 100, 0});
    // The score changes when the sound ends; with no sound, at once.
    Invoke("CogerMoneda", audioClip ? audioClip->length : 0.0f);
}

void Item::CogerMoneda() {
    Engine::Current().notifications().Post(this, "IncrementarPuntos", puntosInc);
    gameObject().scene().Destroy(gameObject());
}

} // namespace lb
