/*
 * Checks what a scrolling background puts on screen and the bounds it reports. A two-coloured
 * sprite is stretched over a quad around the origin, and eight pixels across it are read back as a
 * string of letters, so a shift, wrap or repeat of the texture shows as a changed pattern.
 * Material and pose are set before the capture, while the bounds are asked for directly and need
 * no drawing.
 */
#include "platform/render/ScrollingBackground.hpp"
#include "platform/render/RenderTestUtil.hpp"

namespace lb::test {
namespace {

class RenderBackgroundTest : public RenderFixture {
protected:
    ScrollingBackground* Make() {
        auto* bg = scene_->CreateObject("Fondo")->AddComponent<ScrollingBackground>();
        bg->sprite = SpriteNamed("halves"); // red left half, blue right half
        bg->size = {4, 2};                  // 400 x 200 logical pixels
        return bg;
    }
    // Colour names along the quad's width at eighths: 'r', 'b' or '?'.
    std::string Strip() {
        std::string s;
        for (int i = 0; i < 8; ++i) {
            // Samples sit in the middle of each eighth, at x = -1.75, -1.25 and on to 1.75. The
            // colour changes of offsets in quarters fall on whole units, 0.25 away from the
            // nearest sample.
            const Rgb p = PixelAt({-2 + 0.25f + 0.5f * i, 0});
            s += IsColour(p, 255, 0, 0) ? 'r' : IsColour(p, 0, 0, 255) ? 'b' : '?';
        }
        return s;
    }
};

struct ScrollCase {
    const char* what;
    Vector2 offset, scale;
    const char* strip;
};

class RenderScrollTest : public RenderBackgroundTest, public ::testing::WithParamInterface<ScrollCase> {};

// The offset is added to the texture coordinate, and only its fraction counts. With 0.25 the first
// sample reads 0.0625 + 0.25 = 0.3125, still red, and the seventh reads 0.8125 + 0.25 = 1.0625,
// which wraps to 0.0625 and is red again: "rrbbbbrr".
TEST_P(RenderScrollTest, TextureOffsetWrapsAcrossTheQuad) {
    const ScrollCase& c = GetParam();
    ScrollingBackground* bg = Make();
    bg->material().mainTextureOffset = c.offset;
    bg->material().mainTextureScale = c.scale;
    Capture();
    EXPECT_EQ(Strip(), c.strip) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    RenderOffsets, RenderScrollTest,
    ::testing::Values(ScrollCase{"no offset", {0, 0}, {1, 1}, "rrrrbbbb"},
                      ScrollCase{"half a repeat", {0.5f, 0}, {1, 1}, "bbbbrrrr"},
                      ScrollCase{"a quarter", {0.25f, 0}, {1, 1}, "rrbbbbrr"},
                      ScrollCase{"whole repeats change nothing", {3, 0}, {1, 1}, "rrrrbbbb"},
                      ScrollCase{"far offsets still wrap", {1000.5f, 0}, {1, 1}, "bbbbrrrr"},
                      ScrollCase{"negative offsets wrap", {-0.25f, 0}, {1, 1}, "bbrrrrbb"},
                      ScrollCase{"two repeats", {0, 0}, {2, 1}, "rrbbrrbb"},
                      ScrollCase{"vertical offset keeps columns", {0, 0.3f}, {1, 1}, "rrrrbbbb"}),
    CaseName<RenderScrollTest::ParamType>);

TEST_F(RenderBackgroundTest, ParallaxScrollsFrameByFrame) {
    // As a parallax component does: a little more offset every frame, without bound.
    ScrollingBackground* bg = Make();
    // The sum is only about 0.5 after rounding, but each sample is a sixteenth of a repeat from a
    // colour change, so the small error cannot alter the strip.
    for (int i = 0; i < 50; ++i) bg->material().mainTextureOffset.x += 0.01f;
    Capture();
    EXPECT_EQ(Strip(), "bbbbrrrr");
}

TEST_F(RenderBackgroundTest, FollowsItsObjectAndBoundsCoverTheQuad) {
    ScrollingBackground* bg = Make();
    bg->transform().SetPosition({1, 0.5f, 0});
    WorldRect b;
    // Half the size on either side of the position: 1 - 2 = -1 and 1 + 2 = 3 across, 0.5 - 1 =
    // -0.5 and 0.5 + 1 = 1.5 up.
    ASSERT_TRUE(bg->WorldBounds(b));
    EXPECT_FLOAT_EQ(b.minX, -1);
    EXPECT_FLOAT_EQ(b.maxX, 3);
    EXPECT_FLOAT_EQ(b.minY, -0.5f);
    EXPECT_FLOAT_EQ(b.maxY, 1.5f);
    Capture();
    EXPECT_RGB(PixelAt({-0.75f, 0}), 255, 0, 0);
    EXPECT_RGB(PixelAt({2.75f, 0}), 0, 0, 255);
    // A quarter unit outside the left edge, where the unmoved quad would still have reached.
    EXPECT_RGB(PixelAt({-1.25f, 0}), 0, 0, 0);
}

TEST_F(RenderBackgroundTest, BoundsFollowEveryChangeOfPoseOrSize) {
    // The bounds are kept between calls: each thing they come from must renew them.
    ScrollingBackground* bg = Make();
    GameObject* parent = scene_->CreateObject("Parent");
    bg->transform().SetParent(&parent->transform(), false);
    WorldRect b;
    ASSERT_TRUE(bg->WorldBounds(b));
    EXPECT_FLOAT_EQ(b.minX, -2);
    // Only the parent moves, so the child's own local pose gives no sign of the change: 10 - 2 =
    // 8.
    parent->transform().SetPosition({10, 0, 0});
    ASSERT_TRUE(bg->WorldBounds(b));
    EXPECT_FLOAT_EQ(b.minX, 8);
    bg->size = {8, 2};
    ASSERT_TRUE(bg->WorldBounds(b));
    EXPECT_FLOAT_EQ(b.minX, 6);
    EXPECT_FLOAT_EQ(b.maxY, 1);
    // A zero size falls back to the sprite, one unit wide for "red": 10 - 0.5 = 9.5.
    bg->size = {0, 0}; // back to the sprite's own size
    bg->sprite = SpriteNamed("red");
    ASSERT_TRUE(bg->WorldBounds(b));
    EXPECT_FLOAT_EQ(b.minX, 9.5f);
    // Without a sprite there is nothing to bound, and the call reports that by returning false.
    bg->sprite = nullptr;
    EXPECT_FALSE(bg->WorldBounds(b));
}

} // namespace
} // namespace lb::test
