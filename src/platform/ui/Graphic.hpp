#pragma once
// Base of every UI element that draws (Text, Image, Bar) and can be hit by the pointer.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/ui/RectTransform.hpp"

#include <cstdint>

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
    const Color& tint() const { return tint_.value; }
    // A write of the value already there (bit for bit) changes nothing and is not counted.
    void SetTint(const Color& c);
    // Counts every tint change of any graphic, and every graphic assigned over: while it
    // stands still (and no object's life ended, Object::LivesEnded), a tint someone set is
    // still there, so a selectable that tinted its target need not look at it again.
    static std::uint64_t tintChanges() { return tintChanges_; }

    void Load(Fields& f) override;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    ScreenRect screenRect() const { return ScreenRectOf(gameObject()); }
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;
    Color drawColor() const {
        const Color& t = tint_.value;
        return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
    }
    // Hit test in screen pixels.
    virtual bool Raycast(Vector2 screenPoint) const;

    // Called by the UI system, only with a renderer.
    virtual void Draw(UiPainter& painter) = 0;

private:
    // Assigning a graphic over another (as reuse resets one from its pristine copy) changes
    // its tint without SetTint: that counts too.
    struct Tint {
        Color value = Color::White();
        Tint() = default;
        Tint(const Tint& o) : value(o.value) {}
        Tint& operator=(const Tint& o) {
            value = o.value;
            ++tintChanges_;
            return *this;
        }
    };
    Tint tint_;
    static inline std::uint64_t tintChanges_ = 0;
};

} // namespace lb
