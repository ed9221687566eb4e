#pragma once
// Scrolls a background's texture with the character's horizontal speed (per frame), and a
// little against a moving platform the character rides.
#include "platform/Behaviour.hpp"
#include "platform/Object.hpp"

namespace lb {

class ScrollingBackground;
class Personaje;
class Rigidbody2D;

class EfectoParallax final : public Behaviour {
public:
    Ref<ScrollingBackground> renderFondo;
    Ref<Personaje> personaje;
    Ref<Rigidbody2D> posPersonaje;
    std::string_view TypeName() const override { return "EfectoParallax"; }
    void Start() override;
    void Update() override;
};

} // namespace lb
