/*
 * Resolves anchors, pivot and scale into rectangles, first in layout space and then on screen.
 * LayoutRectOf climbs the parents up to the root canvas and applies RectIn at each level on the
 * way back; ScreenRectOf maps that result through the topmost canvas. No result is stored here, so
 * a query repeats the walk and sees the current fields.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace lb {

void RectTransform::Load(Fields& f) {
    f.Read("anchorMin", anchorMin);
    f.Read("anchorMax", anchorMax);
    f.Read("pivot", pivot);
    f.Read("anchoredPosition", anchoredPosition);
    f.Read("sizeDelta", sizeDelta);
}

ScreenRect RectTransform::RectIn(const ScreenRect& parent) const {
    const float spanX = (anchorMax.x - anchorMin.x) * parent.w;
    const float spanY = (anchorMax.y - anchorMin.y) * parent.h;
    const float w = spanX + sizeDelta.x;
    const float h = spanY + sizeDelta.y;
    // With parent x 0 and width 1000, anchors 0 to 1, pivot 0.5, position 10 and sizeDelta -100,
    // the width is 900, pivotX is 510 and the unscaled left edge is 60.
    const float pivotX = parent.x + anchorMin.x * parent.w + spanX * pivot.x + anchoredPosition.x;
    const float pivotY = parent.y + anchorMin.y * parent.h + spanY * pivot.y + anchoredPosition.y;
    const Vector3 s = transform().localScale();
    const float sw = w * s.x;
    const float sh = h * s.y;
    // Offsetting by the scaled size keeps the pivot point still while the rect grows or shrinks
    // around it.
    return {pivotX - pivot.x * sw, pivotY - pivot.y * sh, sw, sh};
}

ScreenRect RectTransform::screenRect() const { return ScreenRectOf(gameObject()); }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

namespace {
const Canvas* RootCanvasOf(const GameObject& g) {
    const Canvas* root = nullptr;
    for (const Transform* t = &g.transform(); t; t = t->parent())
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}
} // namespace

ScreenRect LayoutRectOf(const GameObject& g) {
    // The recursion ends here: a root canvas takes its layout size from origin (0, 0), and its own
    // RectTransform is not consulted.
    if (const auto* c = g.GetComponent<Canvas>(); c && c->isRootCanvas()) {
        const Vector2 s = c->layoutSize();
        return {0, 0, s.x, s.y};
    }
    const Transform* p = g.transform().parent();
    const ScreenRect parent = p ? LayoutRectOf(p->gameObject()) : ScreenRect{0, 0, Canvas::kViewWidth, Canvas::kViewHeight};
    const auto* rt = g.GetComponent<RectTransform>();
    return rt ? rt->RectIn(parent) : parent;
}

ScreenRect ScreenRectOf(const GameObject& g) {
    const ScreenRect r = LayoutRectOf(g);
    const Canvas* root = RootCanvasOf(g);
    if (!root) return r;
    const Vector2 origin = root->LayoutToScreen({r.x, r.y});
    const float k = root->screenScale();
    return {origin.x, origin.y, r.w * k, r.h * k};
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

} // namespace lb
