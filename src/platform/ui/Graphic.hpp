#pragma once
// Base of every UI element that draws (Text, Image, Bar) and can be hit by the pointer.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/ui/RectTransform.hpp"

namespace lb {

class Canvas;
class UiPainter;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    // Whether the pointer can hit it (events go to this object or its parents).
    bool raycastTarget = true;
    // Multiplies `color` when drawn; a button or toggle tints its target graphic through
    // it, so game code stays the owner of `color`.
    Color tint = Color::White();

    void Load(Fields& f) override;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    ScreenRect screenRect() const { return ScreenRectOf(gameObject()); }
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;
    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    // Hit test in screen pixels.
    virtual bool Raycast(Vector2 screenPoint) const;

    // Called by the UI system, only with a renderer.
    virtual void Draw(UiPainter& painter) = 0;
};

} // namespace lb
