#pragma once
// The jump and shoot touch buttons: a press sends "Disparar" and/or "Saltar" to the
// character, chosen by the tag of the UI object under the finger.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class BotonesControl final : public Behaviour {
public:
    Ref<GameObject> Personaje_;
    std::string_view TypeName() const override { return "BotonesControl"; }
    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;
};

} // namespace lb
