/*
 * Loads a graphic's fields, counts its tint changes and hit-tests against an on-screen rect worked
 * out afresh each call.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

#include <cstring>

namespace lb {

void Graphic::Load(Fields& f) {
    f.Read("color", color);
    f.Read("raycastTarget", raycastTarget);
}

void Graphic::SetTint(const Color& c) {
    if (std::memcmp(&tint_.value, &c, sizeof(Color)) == 0) return;
    // Written through value, since Tint's own assignment would count the change a second time.
    tint_.value = c;
    ++tintChanges_;
}

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 p) const { return screenRect().Contains(p); }

} // namespace lb
