#pragma once
// Shows the on-screen joystick and buttons while the player plays by touch (or with the
// mouse, which acts as a finger) and hides them after keyboard or controller input, so they
// do not cover the level on a computer; the next touch brings them back. Hidden, they still
// take touches. The options choose auto (this rule), always or never; a device with a touch
// screen starts with them shown.
//
// It also lays the controls out as the player arranged them for this screen (DisenoTactil):
// each control's rect, and so its hit area, goes to the stored centre and size, and the
// fixed-size pieces inside it (the joystick's knob, the jump hint's ring) grow with it. A
// layout changed while the level runs (the options opened from the pause) applies at once.
#include "character/DisenoTactil.hpp"
#include "menus/Opciones.hpp"
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

#include <cstdint>
#include <vector>

namespace lb {

class Canvas;
class RectTransform;

class ControlesTactiles final : public Behaviour {
public:
    std::string_view TypeName() const override { return "ControlesTactiles"; }
    void Load(Fields&) override {}
    void Start() override;
    void Update() override;

    bool visibles() const { return visibles_; }
    // The layout in use.
    const DisenoTactil& diseno() const { return diseno_; }

private:
    struct Medida {
        Ref<RectTransform> rect;
        Vector2 base;
    };
    struct Control {
        Ref<RectTransform> rect;
        std::vector<Medida> interiores; // point-anchored pieces inside, sized with the control
    };
    void AplicarDiseno();
    ModoTactil Modo();

    Canvas* canvas_ = nullptr;
    bool visibles_ = false;
    DisenoTactil diseno_ = DisenoTactil::PorDefecto();
    Control controles_[kPiezasTactiles];
    unsigned cambiosVistos_ = 0, pantallaVista_ = 0;
    // The option, read again only after the preferences change.
    ModoTactil modo_ = ModoTactil::Auto;
    bool modoLeido_ = false;
    std::uint64_t prefsVistas_ = 0;
};

} // namespace lb
