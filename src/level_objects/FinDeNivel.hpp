#pragma once
// The wall socket: when the carried charger (tag "Cargador") enters its trigger it plays
// the plug-in animation, sounds and particles, parks the charger out of sight and asks the
// level controller to finish the level. The hero arriving without the charger does nothing.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class LevelManager;
class ParticleSystem;
class AudioSource;
class Animator;

class FinDeNivel final : public Behaviour {
public:
    static constexpr float retrasoSegundoSonido = 0.5f;

    // ---- Editor values ----
    AudioClipRef audioClip; // the plug-in sound, per level

    // ---- Found on creation ----
    Ref<LevelManager> levelManager;
    Ref<ParticleSystem> particulas;
    Ref<AudioSource> audioSour;
    Ref<Animator> animator;

    std::string_view TypeName() const override { return "FinDeNivel"; }
    void Load(Fields& f) override;
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lb
