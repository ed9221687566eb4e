#pragma once
// A point light: a soft additive glow in the world view, and light for "Sprites/Diffuse"
// sprites within its range (worked out per sprite corner on the CPU, enough for 2D).
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"

#include <cstddef>

namespace lb {

class RenderSystem;

class Light : public Behaviour {
public:
    ~Light() override;

    Color color = Color::White();
    float intensity = 1;
    float range = 10; // world units
    // Strength of the visible glow (0: the light only lights sprites).
    float glow = 1;

    std::string_view TypeName() const override { return "Light"; }

    using ReusableAs = Light; // destroyed copies are reset and reused
    void Load(Fields& f) override;
    void Awake() override;
    void LeaveSystemsForReuse() override;

    // What this light adds at a world point: colour x intensity x a smooth falloff that
    // reaches 0 at `range`.
    Color Contribution(Vector2 worldPoint) const;
    // The colour its glow is drawn with: the light's colour, with an opacity that grows
    // with `glow` and `intensity`.
    Color GlowColor() const;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    std::size_t slot_ = 0;
};

} // namespace lb
