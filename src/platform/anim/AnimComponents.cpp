/*
 * Connects the engine's drawing components to animation: registration makes Animator known to the
 * component registry and hands over four finders, each looking up one component type on an object
 * and returning pointers to its live fields, or an empty result.
 */
#include "platform/anim/AnimComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/GameObject.hpp"
#include "platform/anim/AnimationTargets.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"

namespace lb {
namespace {
AnimGraphic SpriteRendererGraphic(GameObject& g) {
    auto* r = g.GetComponent<SpriteRenderer>();
    if (!r) return {};
    return AnimGraphic{r, &r->sprite, &r->color};
}
// A bar's animated colour is its fill: that is what shows the level.
AnimGraphic BarGraphic(GameObject& g) {
    auto* b = g.GetComponent<Bar>();
    if (!b) return {};
    return AnimGraphic{b, &b->fillSprite, &b->fillColor};
}
AnimGraphic ImageGraphic(GameObject& g) {
    auto* i = g.GetComponent<Image>();
    if (!i) return {};
    return AnimGraphic{i, &i->sprite, &i->color};
}
// Any other UI element (texts): colour only.
AnimGraphic UiGraphic(GameObject& g) {
    auto* u = g.GetComponent<Graphic>();
    if (!u) return {};
    return AnimGraphic{u, nullptr, &u->color};
}
} // namespace

void RegisterAnimComponents() {
    ComponentRegistry::Instance().Add<Animator>("Animator");
    AddAnimGraphicFinder(&SpriteRendererGraphic);
    AddAnimGraphicFinder(&BarGraphic);
    AddAnimGraphicFinder(&ImageGraphic);
    // The first finder with an answer wins and this one offers no sprite, so it comes after those
    // that do.
    AddAnimGraphicFinder(&UiGraphic);
}

} // namespace lb
