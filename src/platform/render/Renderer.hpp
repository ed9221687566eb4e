#pragma once
// Base of everything the world view draws (sprites, scrolling backgrounds, particles).
// A renderer joins the render system when its component wakes and leaves it when it is
// destroyed; the system sorts the drawn ones by sorting layer, sorting order, depth (larger
// z further back) and then by the order in which they joined.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Transform.hpp"
#include "platform/render/SpatialGrid.hpp"
#include "platform/render/WorldRect.hpp"

#include "platform/Assets.hpp"

#include <cstdint>
#include <string>

namespace lb {

class RenderSystem;

// Where the world view puts an object's local xy plane: the world images of its origin and
// of its local x and y unit axes (scale, spin and hierarchy included). An object turned half
// round about the vertical axis has its x axis pointing to -x, which mirrors its drawing.
struct Pose2D {
    Vector2 origin;
    Vector2 axisX{1, 0}, axisY{0, 1};
    float z = 0;
    static Pose2D Of(const Transform& t);
    Vector2 Apply(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
};

// What the render system draws for a renderer; kinds it does not know are not drawn.
enum class RenderKind : std::uint8_t { Sprite, Background, Particles, Tiles, Other };

class Renderer : public Behaviour {
public:
    explicit Renderer(RenderKind kind = RenderKind::Other) : kind_(kind) {}
    ~Renderer() override;
    RenderKind kind() const { return kind_; }

    int sortingOrder = 0;
    std::string sortingLayer; // empty means "Default"

    // Seen by the main camera at the last visibility pass: enabled, on an active object,
    // and its bounds inside the camera's view. Kept per frame whenever frames are drawn, and
    // always for renderers on an object with a component that reacts to visibility. Headless,
    // others are not looked at per frame: for them this is worked out when asked, from their
    // bounds now against the view of the last pass (the same unless the renderer changed since).
    bool isVisible() const;
    // The world bounds of what it would draw now (from the logic pose); false when it has
    // nothing to draw.
    virtual bool WorldBounds(WorldRect& out) const = 0;
    // Its object's world pose (Pose2D::Of), kept until the transform or a parent changes:
    // level art that never moves pays for its pose once.
    const Pose2D& WorldPose() const;

    void Awake() override; // overrides must call it: this joins the render system
    // Overrides must call these too: the render system learns from them that the renderer
    // was shown or hidden.
    void OnEnable() override;
    void OnDisable() override;
    void LeaveSystemsForReuse() override;

    // Render system bookkeeping (opaque to game code).
    std::uint64_t joinOrder() const { return joinOrder_; }

protected:
    void LoadRendererFields(Fields& f);
    // Tells the render system that what the renderer draws changed in a way its transform
    // and fields do not show (a chunk's tiles).
    void ShapeChanged();

private:
    friend class RenderSystem;
    friend class RendererIndex;
    // The texture last looked up for a sprite, so a frame does not search the cache for
    // every renderer.
    struct TextureMemo {
        SpriteRef sprite;
        void* texture = nullptr;
        unsigned generation = 0;
    };
    TextureMemo memo_;
    mutable Pose2D pose_;
    mutable std::uint64_t poseStamp_ = 0; // no transform has stamp 0
    RenderSystem* system_ = nullptr;
    RenderKind kind_;
    std::uint64_t joinOrder_ = 0;
    std::size_t slot_ = 0;
    bool visible_ = false;
    // On an object with a component that reacts to visibility: kept in the render system's
    // list of watched renderers, at listenedPos_.
    bool listened_ = false;
    std::uint32_t listenedPos_ = 0;
    // What the renderer index last saw the renderer with, and where it keeps it.
    struct IndexMark {
        const Transform* transform = nullptr;
        std::uint64_t stamp = 0;
        SpriteRef sprite;
        std::size_t shape = 0; // tiles of a chunk
        std::uint32_t pos = 0; // in the index's list for its place
        std::uint32_t visiblePos = 0;
        std::uint32_t spritePos = 0; // in the index's still sprites, when there
        std::uint16_t unchanged = 0; // frames in a row
        bool live = false, flipX = false, flipY = false, listedVisible = false;
        bool watching = false, queued = false, spriteListed = false;
        std::uint8_t place = 0;
        GridCells cells;
    };
    IndexMark mark_;
};

} // namespace lb
