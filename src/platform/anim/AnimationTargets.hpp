#pragma once
// How an Animator reaches the sprite and colour of a drawn thing on an animated child
// without depending on the renderer or the UI: each drawing component type registers a
// finder that exposes the two fields (RegisterAnimComponents registers the engine's own).
#include "platform/Assets.hpp"
#include "platform/Math.hpp"

namespace lb {

class Component;
class GameObject;

struct AnimGraphic {
    Component* owner = nullptr; // the drawing component; the slots below live inside it
    SpriteRef* sprite = nullptr; // null when the component has no sprite
    Color* color = nullptr;
};

// Returns the graphic of the object, or an AnimGraphic with a null owner.
using AnimGraphicFinder = AnimGraphic (*)(GameObject&);

// Finders are tried in registration order; adding the same finder twice has no effect.
void AddAnimGraphicFinder(AnimGraphicFinder finder);
AnimGraphic FindAnimGraphic(GameObject& object);

} // namespace lb
