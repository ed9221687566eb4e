#pragma once
// A spring: the hero's body touching its trigger is launched upwards at a fixed speed.
#include "platform/Assets.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Rigidbody2D;
class AudioSource;

class Muelle final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Muelle;
    // ---- Editor values ----
    int fuerzaMuelle = 30; // the vertical speed given, units per second
    AudioClipRef audioClip;
    float volumen = 1.0f;

    Ref<Rigidbody2D> rg2d; // the hero's
    Ref<AudioSource> audio;

    std::string_view TypeName() const override { return "Muelle"; }
    void Load(Fields& f) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;
};

} // namespace lb
