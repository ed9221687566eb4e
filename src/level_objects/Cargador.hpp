#pragma once
// The phone charger "Cargadorr" (tag "Cargador"): touched by the hero it becomes the hero's
// child and rides along at a fixed offset until the socket takes it.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class LevelManager;
class SpriteRenderer;
class AudioSource;

class Cargador final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Cargador;
    // Fixed offsets of the carried charger; levels do not tune them.
    float desplazamientoX = 0.8f;  // its sign flips when picked up facing the other way
    float desplazamientoY = 1.8f;  // below the hero's position
    float desplazamientoZ = -3.5f; // absolute depth while carried

    // ---- Found on creation ----
    Ref<GameObject> personaje;
    Ref<LevelManager> levelManager;
    Ref<SpriteRenderer> rendererCarg;
    Ref<AudioSource> audioSour;

    // Set by the socket once it has taken the charger out of sight.
    bool guardado = false;

    std::string_view TypeName() const override { return "Cargador"; }
    void Awake() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // "lying", "carried" or "stowed", for the state report.
    const char* Estado() const;
};

} // namespace lb
