#pragma once
// An on/off switch: a click flips isOn while interactable and calls onValueChanged with
// the new value. The checkmark graphic is shown while on. Dropdown lists are made of
// toggles, one per option.
#include "platform/ui/Selectable.hpp"
#include "platform/ui/UiEvent.hpp"

namespace lb {

class Toggle final : public Selectable {
public:
    Ref<Graphic> graphic; // the checkmark
    UiEvent<bool> onValueChanged;

    std::string_view TypeName() const override { return "Toggle"; }
    void Load(Fields& f) override;
    void Start() override;
    void OnEnable() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& e) override;

private:
    void ShowGraphic();
    bool isOn_ = true;
    Ref<GameObject> graphicObject_;
};

} // namespace lb
