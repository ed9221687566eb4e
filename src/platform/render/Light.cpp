#include "platform/render/Light.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Transform.hpp"
#include "platform/render/RenderSystem.hpp"

#include <algorithm>

namespace lb {

Light::~Light() {
    if (system_) system_->Remove(*this);
}

void Light::LeaveSystemsForReuse() {
    if (system_) system_->Remove(*this);
}

void Light::Load(Fields& f) {
    f.Read("color", color);
    f.Read("intensity", intensity);
    f.Read("range", range);
    f.Read("glow", glow);
}

void Light::Awake() {
    if (!system_ && Engine::HasCurrent()) RenderSystem::Ensure(Engine::Current()).Add(*this);
}

namespace {
// How bright a light's glow is per unit of intensity and glow: a battery light pulsing up
// to intensity 4 reaches a full additive glow at its centre.
constexpr float kGlowPerIntensity = 0.25f;
} // namespace

Color Light::GlowColor() const {
    return {color.r, color.g, color.b, std::min(1.0f, glow * intensity * kGlowPerIntensity)};
}

Color Light::Contribution(Vector2 p) const {
    if (!(range > 0) || !(intensity > 0)) return Color::Clear();
    const float d = Vector2::Distance(p, transform().position().xy());
    if (d >= range) return Color::Clear();
    // A squared falloff: bright near the light, fading smoothly to nothing at the edge of
    // its range. Half the intensity at the centre lifts a sprite from ambient to full
    // brightness for a light of intensity about 1.
    const float t = 1 - d / range;
    const float k = 0.5f * intensity * t * t;
    return {color.r * k, color.g * k, color.b * k, 0};
}

} // namespace lb
