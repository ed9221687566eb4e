#pragma once
// Shows the on-screen joystick and buttons while the player plays by touch (or with the
// mouse, which acts as a finger) and hides them after keyboard or controller input, so they
// do not cover the level on a computer; the next touch brings them back. Hidden, they still
// take touches. The options choose auto (this rule), always or never; a device with a touch
// screen starts with them shown.
#include "platform/Behaviour.hpp"

namespace lb {

class Canvas;

class ControlesTactiles final : public Behaviour {
public:
    std::string_view TypeName() const override { return "ControlesTactiles"; }
    void Load(Fields&) override {}
    void Start() override;
    void Update() override;

    bool visibles() const { return visibles_; }

private:
    Canvas* canvas_ = nullptr;
    bool visibles_ = false;
};

} // namespace lb
