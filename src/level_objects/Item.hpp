#pragma once
// A wifi signal (tag "Item"): touched by the hero it vanishes, plays its sound, and once the
// sound has finished credits 2 points (which the statistics count as one item) and is removed.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class AudioSource;

class Item final : public Behaviour {
public:
    static constexpr int puntosInc = 2;

    // ---- Editor values ----
    AudioClipRef audioClip;   // the pick-up sound
    PrefabRef particulaCoger; // the pick-up effect

    Ref<AudioSource> audioSour;
    bool cogido = false;

    std::string_view TypeName() const override { return "Item"; }
    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    void CogerMoneda();
};

} // namespace lb
