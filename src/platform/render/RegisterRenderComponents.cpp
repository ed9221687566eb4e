/*
 * Pairs each render component type with a text name in the component registry.
 */
#include "platform/render/RegisterRenderComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/ScrollingBackground.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace lb {

void RegisterRenderComponents() {
    auto& r = ComponentRegistry::Instance();
    // The string is separate from the type argument, so renaming a class leaves its registered
    // name unchanged.
    r.Add<Camera>("Camera");
    r.Add<SpriteRenderer>("SpriteRenderer");
    r.Add<ScrollingBackground>("ScrollingBackground");
    r.Add<Light>("Light");
    r.Add<ParticleSystem>("ParticleSystem");
}

} // namespace lb
