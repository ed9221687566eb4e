#pragma once
// Keeps its object (the camera and what hangs under it) level with the character
// horizontally; height and depth stay as placed.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class SeguimientoPer final : public Behaviour {
public:
    Ref<Transform> posPersonaje;
    std::string_view TypeName() const override { return "SeguimientoPer"; }
    void Awake() override;
    void Update() override;
};

} // namespace lb
