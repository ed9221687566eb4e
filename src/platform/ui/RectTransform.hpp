#pragma once
// The layout of a UI object, beside its Transform. Coordinates follow the screen: the
// 1280x720 logical view with (0, 0) at the top-left and y growing downwards, so anchors,
// pivot and anchoredPosition all read "x right, y down":
//  - anchorMin/anchorMax: fractions of the parent rect the corners are tied to
//    ((0, 0) top-left, (1, 1) bottom-right); equal anchors tie the object to one point;
//  - sizeDelta: the size beyond the anchored span (the plain size when anchors are equal);
//  - pivot: the point of the rect (fractions of its size) placed at the anchor plus
//    anchoredPosition; the transform's local scale scales the rect about it.
// An object without a RectTransform fills its parent's rect.
#include "platform/Component.hpp"
#include "platform/Math.hpp"

namespace lb {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    std::string_view TypeName() const override { return "RectTransform"; }
    void Load(Fields& f) override;

    // This rect inside the given parent rect (both in the canvas's layout space).
    ScreenRect RectIn(const ScreenRect& parent) const;
    // Where the object lies on screen, in pixels of the logical view.
    ScreenRect screenRect() const;

    // Shorthands for code-built layouts.
    void Stretch(); // fill the parent
    void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotPoint = {0.5f, 0.5f});
};

// The object's rect in its root canvas's layout space, and on screen. Objects outside any
// canvas are laid out in the full logical view.
ScreenRect LayoutRectOf(const GameObject& object);
ScreenRect ScreenRectOf(const GameObject& object);
// Adds a RectTransform if the object has none (for code-built UI; never call it from
// inside a component hook while the engine walks the object's components).
RectTransform& EnsureRectTransform(GameObject& object);

} // namespace lb
