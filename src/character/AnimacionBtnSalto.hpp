#pragma once
// The hint on the jump button: it blinks (1.2 s hidden, 1.2 s shown) until the player
// presses jump for the first time in the level, then stays hidden.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <cstdint>

namespace lb {

class Image;
class Text;

class AnimacionBtnSalto final : public Behaviour {
public:
    Ref<Image> btn_saltar;
    Ref<Text> txt_saltar;
    std::uint8_t colorRed = 255;
    std::uint8_t colorGreen = 255;
    std::uint8_t colorBlue = 100;
    bool iluminado = true;
    bool saltado = false;

    std::string_view TypeName() const override { return "AnimacionBtnSalto"; }
    void Load(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    Routine IluminarCo();
    Routine ApagarCo();

private:
    void SetHint(std::uint8_t alpha, bool textShown);
};

} // namespace lb
