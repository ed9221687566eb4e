#pragma once
// A tiled background quad: its sprite repeats across `size` world units, shifted by the
// material's main texture offset with wrapping. Parallax scrolls the offset with the
// character's speed: renderer->material().mainTextureOffset.
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

namespace lb {

class ScrollingBackground : public Renderer {
public:
    ScrollingBackground() : Renderer(RenderKind::Background) {}
    SpriteRef sprite;
    Color color = Color::White();
    // World size of the quad, centred on the object; (0, 0) means the sprite's own size.
    Vector2 size{0, 0};

    std::string_view TypeName() const override { return "ScrollingBackground"; }
    void Load(Fields& f) override;

    Material& material() { return material_; }
    const Material& material() const { return material_; }

    bool WorldBounds(WorldRect& out) const override;
    Vector2 worldSize() const;

private:
    Material material_;
    // The bounds last worked out, and what they came from (the pose's stamp and the size):
    // visibility and drawing both ask in a drawn frame, and a background that follows the
    // view moves every frame.
    struct BoundsMemo {
        std::uint64_t stamp = 0; // no transform has stamp 0
        Vector2 size;
        WorldRect bounds;
    };
    mutable BoundsMemo bounds_;
};

} // namespace lb
