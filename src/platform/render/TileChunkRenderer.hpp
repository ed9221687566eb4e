#pragma once
// A block of a tile layer drawn as one piece: the tiles of up to kCells x kCells cells, each
// a sprite placed, scaled and mirrored in the object's local space as a sprite renderer on a
// child at that place would draw it. A tile layer becomes a few of these instead of one
// renderer per tile, so a long level costs what is near the camera, not its length.
// Collision is not its business; the layer's colliders stay on the layer object.
#include "platform/render/Renderer.hpp"

#include <vector>

namespace lb {

class TileChunkRenderer : public Renderer {
public:
    static constexpr int kCells = 16;

    struct Tile {
        SpriteRef sprite;
        // The corners in the object's local space, bottom-left, bottom-right, top-right,
        // top-left of the image (a flip moves them, as on a sprite renderer).
        Vector2 corners[4];
    };

    TileChunkRenderer() : Renderer(RenderKind::Tiles) {}
    std::string_view TypeName() const override { return "TileChunkRenderer"; }

    // Adds a tile drawn as a sprite renderer would draw `sprite` on a child at `position`
    // with `scale` and the flips. Tiles draw in the order they were added.
    void AddTile(const SpriteRef& sprite, Vector2 position, Vector2 scale, bool flipX, bool flipY);
    const std::vector<Tile>& tiles() const { return tiles_; }
    // World rectangle of one tile as drawn now.
    WorldRect TileBounds(std::size_t i) const;

    bool WorldBounds(WorldRect& out) const override;

    // Splits the tiles of a layer into chunks: children of `layer` named "Chunk_<x>_<y>"
    // (chunk column and row, from the top-left), with the given sorting and the layer's
    // physics layer and tag. Returns the chunk objects made.
    struct Placement {
        SpriteRef sprite;
        int column = 0, row = 0;
        Vector2 position, scale{1, 1};
        bool flipX = false, flipY = false;
    };
    static std::vector<GameObject*> BuildLayer(GameObject& layer, const std::vector<Placement>& tiles,
                                                      int sortingOrder, const std::string& sortingLayer);

private:
    std::vector<Tile> tiles_;
    WorldRect local_{}; // around every corner
    mutable std::uint64_t boundsStamp_ = 0;
    mutable WorldRect bounds_{};
};

} // namespace lb
