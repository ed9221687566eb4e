/*
 * Keeps the list of registered finders and asks them in turn for an object's graphic.
 */
#include "platform/anim/AnimationTargets.hpp"

#include <algorithm>
#include <vector>

namespace lb {
namespace {
std::vector<AnimGraphicFinder>& Finders() {
    // Created on the first call, so adding a finder does not depend on the order of static
    // initialisation.
    static std::vector<AnimGraphicFinder> finders;
    return finders;
}
} // namespace

void AddAnimGraphicFinder(AnimGraphicFinder finder) {
    auto& f = Finders();
    if (finder && std::find(f.begin(), f.end(), finder) == f.end()) f.push_back(finder);
}

AnimGraphic FindAnimGraphic(GameObject& object) {
    for (AnimGraphicFinder finder : Finders()) {
        AnimGraphic g = finder(object);
        if (g.owner) return g;
    }
    return {};
}

} // namespace lb
