#pragma once
// A flickering light for electric waste: a new random intensity between `min` and `max`
// every physics step (the engine's seeded random numbers, so headless runs repeat).
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Light;

class Rayo final : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Rayo;
    // ---- Editor values ----
    float min = 0.6f;
    float max = 8.0f;

    Ref<Light> luz;
    float luzint = 0; // the intensity set last

    std::string_view TypeName() const override { return "Rayo"; }
    void Load(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
};

} // namespace lb
