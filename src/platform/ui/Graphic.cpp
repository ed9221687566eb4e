#include "platform/ui/Graphic.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace lb {

void Graphic::Load(Fields& f) {
    f.Read("color", color);
    f.Read("raycastTarget", raycastTarget);
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 p) const { return screenRect().Contains(p); }

} // namespace lb
