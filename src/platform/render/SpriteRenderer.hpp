#pragma once
// Draws one sprite with the object's world transform: position, spin about z and scale.
// An object turned half round about the vertical axis (its world right axis points to -x)
// is drawn mirrored. "Sprites/Default" draws the sprite as it is; "Sprites/Diffuse" is lit:
// the scene's ambient light plus the point lights in range tint it.
#include "platform/render/Renderer.hpp"

namespace lb {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(RenderKind::Sprite) {}
    SpriteRef sprite;
    Color color = Color::White(); // tint; alpha 0 hides it
    std::string shader = "Sprites/Default";
    bool flipX = false, flipY = false;

    std::string_view TypeName() const override { return "SpriteRenderer"; }

    using ReusableAs = SpriteRenderer; // destroyed copies are reset and reused
    void Load(Fields& f) override;

    bool WorldBounds(WorldRect& out) const override;
    bool lit() const { return shader == "Sprites/Diffuse"; }

    // The sprite's four corners in world units, in the order bottom-left, bottom-right,
    // top-right, top-left of the image (flips and mirroring move them), for a pose of its
    // object. False without a sprite.
    bool Corners(const Pose2D& pose, Vector2 (&out)[4]) const;

private:
    // Bounds at the last pose stamp, sprite and flips they were computed for.
    struct BoundsMemo {
        std::uint64_t stamp = 0;
        SpriteRef sprite; // held, so its address cannot come back as another sprite's
        bool flipX = false, flipY = false, has = false;
        WorldRect bounds;
    };
    mutable BoundsMemo bounds_;
};

} // namespace lb
