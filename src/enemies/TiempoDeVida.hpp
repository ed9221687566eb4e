#pragma once
// A lifetime for objects made at run time (shots, thrown disks, effects): the object is
// destroyed once its seconds of game time have run out. Paused time does not count.
#include "platform/Behaviour.hpp"

namespace lb {

class TiempoDeVida final : public Behaviour {
public:
    float tiempoVida = 0; // seconds left; counts down

    std::string_view TypeName() const override { return "TiempoDeVida"; }

    using ReusableAs = TiempoDeVida; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void Update() override;
};

} // namespace lb
