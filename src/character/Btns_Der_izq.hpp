#pragma once
// The left and right touch buttons: lifting the finger off them, or sliding it away,
// stops the character. Movement itself comes from the joystick.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class Btns_Der_izq final : public Behaviour {
public:
    Ref<GameObject> Personaje_;
    std::string_view TypeName() const override { return "Btns_Der_izq"; }
    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

private:
    std::string SelectedTag() const;
    void StopIfArrow();
};

} // namespace lb
