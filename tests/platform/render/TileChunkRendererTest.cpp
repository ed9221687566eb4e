/*
 * Checks how a layer's tile placements become chunk objects and how those chunks look once drawn.
 * One test inspects the objects that BuildLayer returns: their grouping, order, and the settings
 * taken from the layer or the arguments. The other builds a layer, captures a frame and samples
 * pixels, so it covers flips and the parent's offset together. Both start from the same layer
 * object and placement helper.
 */
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RenderTestUtil.hpp"
#include "platform/render/TileChunkRenderer.hpp"

#include <map>

namespace lb::test {
namespace {

class RenderTileChunkTest : public RenderFixture {
protected:
    // Layer number and tag are given distinctive values so the test can tell that chunks copy them
    // from the layer.
    GameObject* Layer() {
        GameObject* g = scene_->CreateObject("TilemapSuelo");
        g->layer = 3;
        g->tag = "Suelo";
        return g;
    }
    // Column and row decide which chunk holds the tile, while position alone decides where it is
    // drawn, relative to the layer.
    TileChunkRenderer::Placement At(int column, int row, Vector2 position, bool flipX = false, bool flipY = false) {
        TileChunkRenderer::Placement p;
        p.sprite = SpriteNamed("quadrants");
        p.column = column;
        p.row = row;
        p.position = position;
        p.flipX = flipX;
        p.flipY = flipY;
        return p;
    }
};

TEST_F(RenderTileChunkTest, ALayerSplitsIntoChunksOfSixteenCellsInReadingOrder) {
    GameObject* layer = Layer();
    // Cell indices divided by 16 give the chunk: (15,15) stays in 0_0, (16,0) starts 1_0, and
    // (40,17) lands in 2_1.
    const std::vector<TileChunkRenderer::Placement> tiles = {
        At(0, 0, {0, 0}), At(15, 15, {1, 0}), At(16, 0, {2, 0}), At(0, 16, {3, 0}), At(40, 17, {4, 0})};
    const auto made = TileChunkRenderer::BuildLayer(*layer, tiles, -2, "Fondo");
    std::map<std::string, std::size_t> counts;
    for (GameObject* g : made) {
        auto* chunk = g->GetComponent<TileChunkRenderer>();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(g->transform().parent(), &layer->transform());
        EXPECT_EQ(g->layer, 3);
        EXPECT_EQ(g->tag, "Suelo");
        EXPECT_EQ(chunk->sortingOrder, -2);
        EXPECT_EQ(chunk->sortingLayer, "Fondo");
        counts[g->name] = chunk->tiles().size();
    }
    const std::map<std::string, std::size_t> expected = {
        {"Chunk_0_0", 2}, {"Chunk_1_0", 1}, {"Chunk_0_1", 1}, {"Chunk_2_1", 1}};
    EXPECT_EQ(counts, expected);
    // Counts are keyed by name, so two chunks sharing a name would collapse into one entry; the
    // size check catches that and guards the indexing below.
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->name, "Chunk_0_0");
    EXPECT_EQ(made[1]->name, "Chunk_1_0") << "the top row of chunks first";
}

// Each tile is drawn where, and mirrored as, a sprite renderer on a child at its place
// would draw it; the chunk moves with its object.
TEST_F(RenderTileChunkTest, TilesDrawMirroredByTheirFlipsAndMoveWithTheLayer) {
    GameObject* layer = Layer();
    layer->transform().SetPosition({-3, 0, 0});
    // Quadrant sprites are 2x2 units: red, green over blue, white.
    const std::vector<TileChunkRenderer::Placement> tiles = {
        At(0, 0, {0, 1.5f}), At(1, 0, {2.5f, 1.5f}, true), At(2, 0, {5, 1.5f}, false, true),
        At(3, 0, {0, -1.5f}, true, true)};
    TileChunkRenderer::BuildLayer(*layer, tiles, 0, "");
    Capture();
    struct Expect {
        Vector2 centre;
        const char* quadrants; // top-left, top-right, bottom-left, bottom-right
    };
    // Centres include the layer's shift of -3, so 2.5 becomes -0.5. Flipping x swaps the letters
    // within each pair (rgbw to grwb), flipping y swaps the pairs (bwrg), and both reverse the
    // string (wbgr).
    const Expect expect[] = {{{-3, 1.5f}, "rgbw"}, {{-0.5f, 1.5f}, "grwb"}, {{2, 1.5f}, "bwrg"}, {{-3, -1.5f}, "wbgr"}};
    auto rgb = [](char c) -> Rgb {
        switch (c) {
        case 'r': return {255, 0, 0};
        case 'g': return {0, 255, 0};
        case 'b': return {0, 0, 255};
        default: return {255, 255, 255};
        }
    };
    for (const Expect& e : expect) {
        // Half a unit from the centre is the middle of each 1x1 quadrant, well away from the
        // colour borders.
        const Vector2 at[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
        for (int q = 0; q < 4; ++q) {
            const Rgb want = rgb(e.quadrants[q]);
            EXPECT_RGB(PixelAt(e.centre + at[q]), want.r, want.g, want.b)
                << "tile at " << e.centre.x << "," << e.centre.y << " quadrant " << q;
        }
    }
}

} // namespace
} // namespace lb::test
