/*
 * Draw data for many tiles held by one object: AddTile stores each tile's corners in the object's
 * local space and widens a local box around them all. WorldBounds turns that box into a world
 * rectangle, recomputed when the transform's stamp changes or a tile is added, while TileBounds
 * works out a single tile afresh. BuildLayer splits a layer's placements into blocks of cells and
 * makes one child object with such a renderer for each block in use.
 */
#include "platform/render/TileChunkRenderer.hpp"

#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace lb {

void TileChunkRenderer::AddTile(const SpriteRef& sprite, Vector2 position, Vector2 scale, bool flipX, bool flipY) {
    // Tiles without a drawable sprite are dropped, so an index into tiles_ may differ from the
    // order of calls.
    if (!sprite || sprite->w <= 0 || sprite->h <= 0) return;
    const Vector2 size = sprite->size();
    // The same edges a sprite renderer uses: about the pivot, a flip mirrors them.
    float left = -sprite->pivot.x * size.x, right = left + size.x;
    float bottom = -sprite->pivot.y * size.y, top = bottom + size.y;
    if (flipX) {
        left = -left;
        right = -right;
    }
    if (flipY) {
        bottom = -bottom;
        top = -top;
    }
    // Scales about the pivot, then moves: x -1 with scale 2 at position 10 gives 8.
    auto at = [&](float x, float y) { return Vector2{position.x + x * scale.x, position.y + y * scale.y}; };
    Tile t{sprite, {at(left, bottom), at(right, bottom), at(right, top), at(left, top)}};
    const WorldRect r = WorldRect::Around(t.corners);
    // The first tile replaces the box instead of joining it, or the box's earlier value would
    // count as covered area.
    local_ = tiles_.empty() ? r
                            : WorldRect{std::min(local_.minX, r.minX), std::min(local_.minY, r.minY),
                                        std::max(local_.maxX, r.maxX), std::max(local_.maxY, r.maxY)};
    tiles_.push_back(std::move(t));
    // Adding a tile does not move the object, so the stamp alone would not show that the bounds
    // are out of date.
    boundsStamp_ = 0;
    ShapeChanged();
}

WorldRect TileChunkRenderer::TileBounds(std::size_t i) const {
    const Pose2D& pose = WorldPose();
    const Tile& t = tiles_.at(i);
    const Vector2 c[4] = {pose.Apply(t.corners[0]), pose.Apply(t.corners[1]), pose.Apply(t.corners[2]),
                          pose.Apply(t.corners[3])};
    return WorldRect::Around(c);
}

bool TileChunkRenderer::WorldBounds(WorldRect& out) const {
    if (tiles_.empty()) return false;
    const std::uint64_t stamp = transform().worldStamp();
    if (stamp != boundsStamp_) {
        const Pose2D& pose = WorldPose();
        // All four corners are needed because a turned box has its extremes at any of them. The
        // result can be larger than the tiles' own extent.
        const Vector2 c[4] = {pose.Apply({local_.minX, local_.minY}), pose.Apply({local_.maxX, local_.minY}),
                              pose.Apply({local_.maxX, local_.maxY}), pose.Apply({local_.minX, local_.maxY})};
        bounds_ = WorldRect::Around(c);
        boundsStamp_ = stamp;
    }
    out = bounds_;
    return true;
}

std::vector<GameObject*> TileChunkRenderer::BuildLayer(GameObject& layer, const std::vector<Placement>& tiles,
                                                       int sortingOrder, const std::string& sortingLayer) {
    // Chunks in reading order (rows of chunks from the top), tiles in the layer's order.
    std::map<std::pair<int, int>, std::vector<const Placement*>> chunks;
    // The row comes first in the key, so the map walks chunks row by row; the object's name puts
    // the column first, key {2, 5} giving "Chunk_5_2". The stored pointers refer into the caller's
    // list, which stays unchanged here.
    for (const Placement& p : tiles)
        chunks[{p.row / kCells, p.column / kCells}].push_back(&p);
    std::vector<GameObject*> made;
    for (const auto& [key, list] : chunks) {
        GameObject* g = layer.scene().CreateObject(
            "Chunk_" + std::to_string(key.second) + "_" + std::to_string(key.first), &layer.transform());
        g->layer = layer.layer;
        g->tag = layer.tag;
        auto* chunk = g->AddComponent<TileChunkRenderer>();
        chunk->sortingOrder = sortingOrder;
        chunk->sortingLayer = sortingLayer;
        for (const Placement* p : list) chunk->AddTile(p->sprite, p->position, p->scale, p->flipX, p->flipY);
        made.push_back(g);
    }
    return made;
}

} // namespace lb
