#pragma once
// A virus-ball source: a copy of `bola_Virus` at its own place every 2 s, for as long as
// it exists, whatever the character does. The balls end by themselves (their template's
// lifetime), which keeps their number bounded.
#include "platform/Behaviour.hpp"
#include "platform/Prefab.hpp"

namespace lb {

class Origen_virus final : public Behaviour {
public:
    PrefabRef bola_Virus;
    float retrasoGenerar = 2.0f;

    std::string_view TypeName() const override { return "Origen_virus"; }
    void Load(Fields& f) override;
    void Start() override;

    Routine GenerarBolaVirus();
};

} // namespace lb
