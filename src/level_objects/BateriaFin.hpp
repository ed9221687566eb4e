#pragma once
// The level-end charging bar "BarraBateriaFin": while its object is active it fills by
// 0.015 per step, at most one step per frame, until the bar is full.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Bar;

class BateriaFin final : public Behaviour {
public:
    static constexpr float pasoLlenado = 0.015f;

    float tiempoBateria = 0.005f; // wait before each step
    bool vaciadoBateria = true;   // the next step may start
    Ref<Bar> barraBateriaFin;

    std::string_view TypeName() const override { return "BateriaFin"; }
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;
    // A pending step dies with the deactivation; let the next activation start afresh.
    void OnDisable() override { vaciadoBateria = true; }

    Routine LlenarBarraBateriaCo();
};

} // namespace lb
