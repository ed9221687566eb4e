#include "platform/anim/AnimComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/anim/AnimationTargets.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace lb {
namespace {
AnimGraphic SpriteRendererGraphic(GameObject& g) {
    auto* r = g.GetComponent<SpriteRenderer>();
    if (!r) return {};
    return AnimGraphic{r, &r->sprite, &r->color};
}
} // namespace

void RegisterAnimComponents() {
    ComponentRegistry::Instance().Add<Animator>("Animator");
    AddAnimGraphicFinder(&SpriteRendererGraphic);
}

} // namespace lb
