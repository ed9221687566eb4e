/*
 * Draws small scenes of coloured sprites and reads pixels back to check placement, mirroring,
 * tint, blending and drawing order. Most tests build objects, set them up and then capture, with
 * world points turned into pixels at 100 logical pixels per unit and the view centred on the
 * camera. Others install the render system, announce the scene as loaded and compare the backend's
 * counters before and after some frames, to prove that mirrored atlases and scaled images are made
 * during loading and not in play. The rest check that bounds and resting art kept from earlier
 * frames are renewed as soon as something they depend on changes.
 */
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SortingLayers.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RendererIndex.hpp"
#include "platform/render/ScaledImageCache.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TileChunkRenderer.hpp"
#include "platform/render/RenderTestUtil.hpp"
#include "platform/anim/AnimComponents.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/render/RegisterRenderComponents.hpp"

#include <filesystem>
#include <fstream>

namespace lb::test {
namespace {

class RenderSpriteTest : public RenderFixture {
protected:
    // Objects are created in call order, which decides who is on top when layer, order and depth
    // are equal. A missing sprite is reported with EXPECT because the ASSERT macros can only be
    // used in functions that return nothing.
    SpriteRenderer* AddSprite(const std::string& sprite, Vector3 at, const std::string& name = "S") {
        GameObject* g = scene_->CreateObject(name);
        g->transform().SetPosition(at);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = SpriteNamed(sprite);
        EXPECT_TRUE(sr->sprite) << sprite;
        return sr;
    }
};

TEST_F(RenderSpriteTest, DrawnAtItsWorldPositionAndSize) {
    AddSprite("red", {2, 1, 0});
    Capture();
    // One world unit (10 px at 10 px per unit) is 100 logical pixels, centred on (2, 1).
    EXPECT_RGB(PixelAt({2, 1}), 255, 0, 0);
    // The sprite covers x from 1.5 to 2.5 and y from 0.5 to 1.5. These two points are 5 pixels
    // inside opposite corners, and the black ones further down are 10 pixels outside the edges, so
    // a wrong size or an offset of that much shows.
    EXPECT_RGB(PixelAt({1.55f, 0.55f}), 255, 0, 0);
    EXPECT_RGB(PixelAt({2.45f, 1.45f}), 255, 0, 0);
    EXPECT_RGB(PixelAt({1.4f, 1}), 0, 0, 0);
    EXPECT_RGB(PixelAt({2, 1.6f}), 0, 0, 0);
    // Black at the origin rules out a sprite drawn without its position.
    EXPECT_RGB(PixelAt({0, 0}), 0, 0, 0);
}

TEST_F(RenderSpriteTest, FollowsTheCameraAndItsScale) {
    camera_->transform().SetPosition({10, 0, -10});
    // Camera and sprite share x = 10, so the sprite must appear at the middle of the screen, pixel
    // (640, 360).
    SpriteRenderer* sr = AddSprite("red", {10, 0, 0});
    sr->transform().SetLocalScale({2, 1, 1});
    Capture();
    EXPECT_RGB(Pixel(640, 360), 255, 0, 0);
    EXPECT_RGB(Pixel(640 + 95, 360), 255, 0, 0); // twice as wide: 200 px
    EXPECT_RGB(Pixel(640 + 105, 360), 0, 0, 0);
    // The height keeps its 100 pixels: the upper edge is 50 above the middle, so 55 above is
    // already background.
    EXPECT_RGB(Pixel(640, 360 - 55), 0, 0, 0);
}

// One way of posing a sprite and whether its image should end up mirrored from left to right.
struct MirrorCase {
    const char* what;
    Vector3 euler; // degrees
    Vector3 scale;
    bool flipX;
    bool mirrored;
};

class RenderMirrorTest : public RenderSpriteTest, public ::testing::WithParamInterface<MirrorCase> {};

// A half turn about y, a negative x scale and flipX each swap the sides once, and what counts is
// whether the number of swaps is odd. Two of them cancel out, as in the half turn with a negative
// scale.
TEST_P(RenderMirrorTest, HalvesSwapSidesExactlyWhenMirrored) {
    const MirrorCase& c = GetParam();
    SpriteRenderer* sr = AddSprite("halves", {0, 0, 0});
    sr->transform().SetLocalRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
    sr->transform().SetLocalScale(c.scale);
    sr->flipX = c.flipX;
    Capture();
    // The sprite is 2 units wide: its left half is red, its right half blue.
    const Rgb left = PixelAt({-0.5f, 0}), right = PixelAt({0.5f, 0});
    if (c.mirrored) {
        EXPECT_RGB(left, 0, 0, 255) << c.what;
        EXPECT_RGB(right, 255, 0, 0) << c.what;
    } else {
        EXPECT_RGB(left, 255, 0, 0) << c.what;
        EXPECT_RGB(right, 0, 0, 255) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RenderTurns, RenderMirrorTest,
    ::testing::Values(MirrorCase{"as placed", {0, 0, 0}, {1, 1, 1}, false, false},
                      MirrorCase{"half turn about y", {0, 180, 0}, {1, 1, 1}, false, true},
                      MirrorCase{"full turn about y", {0, 360, 0}, {1, 1, 1}, false, false},
                      MirrorCase{"negative x scale", {0, 0, 0}, {-1, 1, 1}, false, true},
                      MirrorCase{"half turn and negative scale", {0, 180, 0}, {-1, 1, 1}, false, false},
                      MirrorCase{"flipX", {0, 0, 0}, {1, 1, 1}, true, true},
                      MirrorCase{"flipX on a turned object", {0, 180, 0}, {1, 1, 1}, true, false}),
    CaseName<RenderMirrorTest::ParamType>);

// A pose and the four colours it should show. As placed, the image reads red, green, blue, white,
// written "rgbw" in the order top-left, top-right, bottom-left, bottom-right.
struct QuadrantCase {
    const char* what;
    Vector3 euler;
    Vector3 scale;
    bool flipX, flipY;
    // Colours seen at the top-left, top-right, bottom-left and bottom-right of the screen.
    const char* seen;
};

class RenderQuadrantTest : public RenderSpriteTest, public ::testing::WithParamInterface<QuadrantCase> {};

// Each quadrant is sampled on both sides of both diagonals, so both triangles of the quad
// must map the image the same way.
TEST_P(RenderQuadrantTest, WholeImageMapsOntoTheQuad) {
    const QuadrantCase& c = GetParam();
    SpriteRenderer* sr = AddSprite("quadrants", {0, 0, 0});
    sr->transform().SetLocalRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
    sr->transform().SetLocalScale(c.scale); // 2 units times 3: 600 px across
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    Capture();
    // Anything that is not one of the four pure colours, such as the background or a blend of two,
    // becomes '?' and matches no expected letter.
    auto name = [](Rgb p) {
        return IsColour(p, 255, 0, 0)       ? 'r'
               : IsColour(p, 0, 255, 0)     ? 'g'
               : IsColour(p, 0, 0, 255)     ? 'b'
               : IsColour(p, 255, 255, 255) ? 'w'
                                            : '?';
    };
    // Signs for each quarter of the screen, in the same order as the letters in the expected
    // string; changing one order without the other breaks the lookup by q.
    const Vector2 quadrant[4] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int q = 0; q < 4; ++q) {
        for (Vector2 at : {Vector2{0.6f, 2.4f}, Vector2{2.4f, 0.6f}, Vector2{1.5f, 1.5f}}) {
            // The distances are mirrored into the quarter by its signs: {0.6, 2.4} in the
            // bottom-left one becomes (-0.6, -2.4). At most 2.4 units from the centre, the points
            // stay inside the view even for the cases scaled by 8.
            const Vector2 w{quadrant[q].x * at.x, quadrant[q].y * at.y};
            EXPECT_EQ(name(PixelAt(w)), c.seen[q]) << c.what << " at (" << w.x << ", " << w.y << ")";
        }
    }
}

// The same image in a large atlas of its own (1024x512 at 64 px per unit: 16 x 8 units),
// drawn as a wide view-filling quad, as backgrounds are.
TEST_F(RenderSpriteTest, LargeImageBeyondTheViewMapsOntoTheQuad) {
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 1024, 512, 32, SDL_PIXELFORMAT_ARGB8888);
    // Image rows run downwards, so the rectangles at y = 0 are the upper half of the sprite. The
    // layout matches the small image: red and green above, blue and white below.
    const struct {
        SDL_Rect r;
        Uint8 c[3];
    } quads[] = {{{0, 0, 512, 256}, {255, 0, 0}},
                 {{512, 0, 512, 256}, {0, 255, 0}},
                 {{0, 256, 512, 256}, {0, 0, 255}},
                 {{512, 256, 512, 256}, {255, 255, 255}}};
    for (const auto& q : quads) SDL_FillRect(big, &q.r, SDL_MapRGBA(big->format, q.c[0], q.c[1], q.c[2], 255));
    ASSERT_EQ(IMG_SavePNG(big, (dir_ / "resources" / "Test" / "Big.png").c_str()), 0);
    SDL_FreeSurface(big);
    std::FILE* f = std::fopen((dir_ / "resources" / "Test" / "Big.json").c_str(), "w");
    // The description beside the image cuts one sprite, "q", out of the whole picture; 1024 / 64
    // gives its width of 16 units.
    std::fputs(R"({"pixelsPerUnit": 64, "sprites": [{"name": "q", "x": 0, "y": 0, "w": 1024, "h": 512}]})", f);
    std::fclose(f);
    // Even the narrowest scale leaves 16 * 0.85 = 13.6 units, wider than the 12.8 units in view,
    // so the left and right edges are always cut off by the screen.
    for (Vector3 scale : {Vector3{1, 1, 1}, Vector3{0.85f, 1, 1}, Vector3{1.2f, 0.5f, 1}}) {
        SpriteRenderer* sr = AddSprite("red", {0, 0, 0});
        // The helper only knows the fixture's own sheet, so the object starts with a stand-by
        // sprite and is given the large one before anything is drawn.
        sr->sprite = Resources::LoadSprite("Test/Big:q");
        sr->transform().SetLocalScale(scale);
        Capture();
        const float h = 2 * scale.y; // half height of the quad, world units
        for (Vector2 at : {Vector2{0.3f, 0.1f}, Vector2{5.5f, 0.2f}, Vector2{3.0f, 0.8f}, Vector2{6.2f, 0.9f}}) {
            const Vector2 y{at.x, at.y * h};
            EXPECT_RGB(PixelAt({-y.x, y.y}), 255, 0, 0) << scale.x << "x" << scale.y << " at " << -y.x << "," << y.y;
            EXPECT_RGB(PixelAt({y.x, y.y}), 0, 255, 0) << scale.x << "x" << scale.y << " at " << y.x << "," << y.y;
            EXPECT_RGB(PixelAt({-y.x, -y.y}), 0, 0, 255) << scale.x << "x" << scale.y << " at " << -y.x << "," << -y.y;
            EXPECT_RGB(PixelAt({y.x, -y.y}), 255, 255, 255) << scale.x << "x" << scale.y << " at " << y.x << "," << -y.y;
        }
        // The quad has to go before the next scale is tried, as a larger one left in the scene
        // would show around a smaller one.
        scene_->DestroyImmediate(sr->gameObject());
    }
}

// The last pose of the first group fixes the order of the angles. The spin about z comes first and
// turns "rgbw" into "gwrb"; the half turn about y then swaps left and right to "wgbr". The other
// way round the result would be "rbgw".
INSTANTIATE_TEST_SUITE_P(
    RenderQuads, RenderQuadrantTest,
    ::testing::Values(QuadrantCase{"as placed", {0, 0, 0}, {3, 3, 1}, false, false, "rgbw"},
                      QuadrantCase{"half turn about y", {0, 180, 0}, {3, 3, 1}, false, false, "grwb"},
                      QuadrantCase{"flipX", {0, 0, 0}, {3, 3, 1}, true, false, "grwb"},
                      QuadrantCase{"flipY", {0, 0, 0}, {3, 3, 1}, false, true, "bwrg"},
                      QuadrantCase{"flipX and flipY", {0, 0, 0}, {3, 3, 1}, true, true, "wbgr"},
                      QuadrantCase{"negative y scale", {0, 0, 0}, {3, -3, 1}, false, false, "bwrg"},
                      QuadrantCase{"quarter turn about z", {0, 0, 90}, {3, 3, 1}, false, false, "gwrb"},
                      QuadrantCase{"half turn about z", {0, 0, 180}, {3, 3, 1}, false, false, "wbgr"},
                      QuadrantCase{"turned and spun", {0, 180, 90}, {3, 3, 1}, false, false, "wgbr"},
                      // Larger than the view: clipped by the screen edges.
                      QuadrantCase{"beyond the view", {0, 0, 0}, {8, 8, 1}, false, false, "rgbw"},
                      QuadrantCase{"beyond the view, mirrored", {0, 180, 0}, {8, 8, 1}, false, false, "grwb"},
                      QuadrantCase{"beyond the view, flipped", {0, 0, 0}, {8, 8, 1}, false, true, "bwrg"},
                      QuadrantCase{"beyond the view, spun", {0, 0, 90}, {8, 8, 1}, false, false, "gwrb"}),
    CaseName<RenderQuadrantTest::ParamType>);

// Each turn is added to the rotation left by the one before: after one and three turns the image
// is mirrored, after two it is as placed. FacesLeft must agree with the picture at every step,
// although rounding builds up in the rotation.
TEST_F(RenderSpriteTest, MirroringComposesWithTurnsAppliedToTheCurrentRotation) {
    SpriteRenderer* sr = AddSprite("halves", {0, 0, 0});
    Transform& t = sr->transform();
    for (int turns = 1; turns <= 3; ++turns) {
        t.Rotate({0, 180, 0});
        Capture();
        const bool mirrored = turns % 2 == 1;
        EXPECT_EQ(IsColour(PixelAt({-0.5f, 0}), 0, 0, 255), mirrored) << turns << " turns";
        EXPECT_EQ(t.FacesLeft(), mirrored);
    }
}

TEST_F(RenderSpriteTest, ALoadedSceneHasItsAtlasesBeforeItsSpritesShowOrTurnRound) {
    SpriteRenderer* sr = AddSprite("halves", {0, 0, 0});
    // An inactive object is not drawn, so its sheet is only made ready if loading looks at
    // inactive objects too.
    sr->gameObject().SetActive(false); // shown later in play
    Install();
    RenderBackend* backend = RenderSystem::Get()->backend();
    ASSERT_NE(backend, nullptr);
    // Counts are compared with their value just before loading, so whatever the backend already
    // holds does not matter.
    const std::size_t before = backend->images();
    ASSERT_NE(backend->scaledImages(), nullptr);
    const std::size_t sources = backend->scaledImages()->sources();
    RenderSystem::Get()->OnSceneLoaded(*scene_);
    EXPECT_EQ(backend->images(), before + 4) << "the atlas and its three mirrored atlases";
    EXPECT_EQ(backend->scaledImages()->sources(), sources + 3) << "what the atlas, the glow and the dot are scaled from";
    // In play it shows, facing one way and then the other: nothing more is loaded.
    sr->gameObject().SetActive(true);
    for (int turn = 0; turn < 2; ++turn) {
        engine_.Frame(1 / 60.0f);
        // The turn comes after the frame: the first frame draws the sprite as placed, the second
        // draws it mirrored, and the loop leaves it turned twice.
        sr->transform().Rotate({0, 180, 0});
    }
    EXPECT_EQ(backend->images(), before + 4);
    EXPECT_EQ(backend->scaledImages()->sources(), sources + 3);
    Capture();
    EXPECT_TRUE(IsColour(PixelAt({-0.5f, 0}), 255, 0, 0)); // turned twice: as it was
}

// An item placed upside down shows mirrored both ways, and upside down only once turned
// round: both atlases are made with the scene (and the one turned round, which it shows
// when turned back up).
TEST_F(RenderSpriteTest, AnUpsideDownSpritesMirrorsAreMadeWhenTheSceneLoads) {
    SpriteRenderer* sr = AddSprite("quadrants", {0, 0, 0});
    // A half turn about z sends (x, y) to (-x, -y), which is the same as mirroring both ways.
    // Turning that about y undoes the change in x and leaves (x, -y), the upside-down image.
    sr->transform().SetLocalRotation(Quaternion::Euler(0, 0, 180));
    Install();
    RenderBackend* backend = RenderSystem::Get()->backend();
    const std::size_t before = backend->images();
    RenderSystem::Get()->OnSceneLoaded(*scene_);
    EXPECT_EQ(backend->images(), before + 4) << "the atlas, mirrored both ways, upside down, turned round";
    for (int turn = 0; turn < 2; ++turn) {
        engine_.Frame(1 / 60.0f);
        sr->transform().Rotate({0, 180, 0}, true);
    }
    EXPECT_EQ(backend->images(), before + 4) << "nothing made in play";
}

// A shot whose sheet no sprite of the scene uses, spawned in play facing left: its mirrored
// atlas was made while the scene loaded, from the copy kept warm for it.
TEST_F(RenderSpriteTest, ASpawnedCopysMirroredAtlasIsMadeWhenTheSceneLoads) {
    const auto res = dir_ / "resources" / "Test";
    // A copy under another name is an atlas of its own to the backend, although its pixels are the
    // same, so making it shows in the image count.
    std::filesystem::copy_file(res / "Sheet.png", res / "Shots.png");
    std::filesystem::copy_file(res / "Sheet.json", res / "Shots.json");
    std::filesystem::create_directories(dir_ / "prefabs");
    {
        // The inner block closes the stream, which makes sure the prefab is fully written before
        // the library looks for it.
        std::ofstream f(dir_ / "prefabs" / "Shot.json");
        f << R"({"version": 1, "root": {"name": "Shot",
                 "components": [{"type": "SpriteRenderer", "sprite": "Test/Shots:halves"}]}})";
    }
    RegisterRenderComponents();
    PrefabLibrary::Instance().SetDirectory((dir_ / "prefabs").string());
    const PrefabRef shot = PrefabLibrary::Instance().Find("Shot");
    ASSERT_TRUE(shot);
    // One spare copy is prepared, and nothing is spawned yet. That copy is the scene's only link
    // to the shots' sheet at the time of loading.
    ASSERT_EQ(scene_->WarmReuse(*shot, 1), 1);
    Install();
    RenderBackend* backend = RenderSystem::Get()->backend();
    ASSERT_NE(backend, nullptr);
    const std::size_t before = backend->images();
    RenderSystem::Get()->OnSceneLoaded(*scene_);
    EXPECT_EQ(backend->images(), before + 4) << "the shots' atlas and its mirrored atlases";
    // A half turn about y makes the shot face left from its first frame, so the mirrored atlas is
    // the one it needs at once.
    ASSERT_TRUE(scene_->Instantiate(*shot, {0, 0, 0}, Quaternion::Euler(0, 180, 0)));
    engine_.Frame(1 / 60.0f);
    EXPECT_EQ(backend->images(), before + 4) << "nothing loaded in play";
    // The library is a single shared instance, so it is pointed away from this test's folder
    // before other tests use it.
    PrefabLibrary::Instance().SetDirectory({});
    Capture();
    EXPECT_TRUE(IsColour(PixelAt({-0.5f, 0}), 0, 0, 255)) << "drawn facing left";
}

// An arm whose animation switches it to a sprite of another sheet and swings it a half
// turn: that sheet's mirrored atlas was made with the scene, and it draws half turned.
TEST_F(RenderSpriteTest, ASheetAnAnimationSwitchesToHasItsMirrorsMadeWhenTheSceneLoads) {
    const auto res = dir_ / "resources" / "Test";
    std::filesystem::copy_file(res / "Sheet.png", res / "Other.png");
    std::filesystem::copy_file(res / "Sheet.json", res / "Other.json");
    RegisterAnimComponents(); // the animator reaches sprite renderers
    GameObject* hero = scene_->CreateObject("Hero");
    // The arm must be a child called "Arm", since the animation's tracks find it by that path from
    // the object holding the animator.
    auto* arm = scene_->CreateObject("Arm", &hero->transform())->AddComponent<SpriteRenderer>();
    arm->sprite = SpriteNamed("red");
    std::string error;
    const AnimatorControllerRef swing = AnimatorController::Parse(R"({
        "clips": {"Swing": {"length": 0.5, "loop": false, "tracks": [
            {"path": "Arm", "property": "sprite", "keys": [{"time": 0, "sprite": "Test/Sheet:red"},
                                                          {"time": 0.25, "sprite": "Test/Other:halves"}]},
            {"path": "Arm", "property": "localRotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 180}]}]}},
        "layers": [{"name": "Base", "default": "Swing", "states": [{"name": "Swing", "clip": "Swing"}]}]})",
                                                                  "swing.json", error);
    ASSERT_TRUE(swing) << error;
    hero->AddComponent<Animator>()->SetController(swing);
    Install();
    RenderBackend* backend = RenderSystem::Get()->backend();
    ASSERT_NE(backend, nullptr);
    const std::size_t before = backend->images();
    RenderSystem::Get()->OnSceneLoaded(*scene_);
    // Two sheets with one plain and three mirrored atlases each make eight. At this point the
    // second sheet is named only by a key in the clip, so the clips have to be searched as well as
    // the renderers.
    EXPECT_EQ(backend->images(), before + 8) << "both atlases and their three mirrored atlases each";
    // Forty frames are about 0.67 s, past the switch of sprite at 0.25 s and the end of the clip
    // at 0.5 s. The clip does not loop, so the arm rests at its last value, 180 degrees.
    for (int i = 0; i < 40; ++i) engine_.Frame(1 / 60.0f);
    EXPECT_EQ(backend->images(), before + 8) << "nothing made in play";
    EXPECT_EQ(arm->sprite, Resources::LoadSprite("Test/Other:halves"));
    Capture();
    EXPECT_RGB(PixelAt({-0.5f, 0}), 0, 0, 255); // half turned: the blue half on the left
    EXPECT_RGB(PixelAt({0.5f, 0}), 255, 0, 0);
}

// A sprite drawn larger than a page of the scaled images (a panel opened in play) is kept
// on a texture of its own: made while the scene loads, taken when the panel shows, and
// kept when it closes for its next showing; nothing is made in play.
TEST_F(RenderSpriteTest, AnImageLargerThanAPageGetsItsTextureWhenTheSceneLoads) {
    SpriteRenderer* panel = AddSprite("halves", {0, 0, 0}, "Panel");
    // The sprite is 2 units by 1, so it becomes 2 * 3.2 = 6.4 units wide and 1 * 6.4 high.
    panel->transform().SetLocalScale({3.2f, 6.4f, 1}); // 640 x 640 px: past a page both ways
    panel->gameObject().SetActive(false);
    Install();
    ScaledImageCache* cache = RenderSystem::Get()->backend()->scaledImages();
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->spares(), 0u);
    RenderSystem::Get()->OnSceneLoaded(*scene_);
    EXPECT_EQ(cache->spares(), 1u);
    // This total is the mark for the rest of the test: if showing the panel scaled the image
    // again, the count would rise above it.
    const std::uint64_t loaded = cache->pixels();
    EXPECT_GE(loaded, 640u * 640u);
    panel->gameObject().SetActive(true);
    for (int i = 0; i < 3; ++i) engine_.Frame(1 / 60.0f);
    // A spare is a texture waiting for use. It stops being one when the panel's image takes it, so
    // the count falls to 0 without any texture being lost.
    EXPECT_EQ(cache->spares(), 0u) << "the region is on it";
    EXPECT_EQ(cache->pixels(), loaded) << "nothing made in play";
    // Closed for longer than regions are kept, then opened again.
    panel->gameObject().SetActive(false);
    // Running past the keep time makes the cache let go of the unused region. Its texture must
    // then return to the spares instead of being freed, or the second showing would have to make
    // it anew.
    for (int i = 0; i < static_cast<int>(ScaledImageCache::kKeepFrames) + 40; ++i) engine_.Frame(1 / 60.0f);
    EXPECT_EQ(cache->spares(), 1u) << "its texture kept for the next showing";
    panel->gameObject().SetActive(true);
    for (int i = 0; i < 3; ++i) engine_.Frame(1 / 60.0f);
    EXPECT_EQ(cache->spares(), 0u);
    EXPECT_EQ(cache->pixels(), loaded);
    Capture();
    EXPECT_RGB(PixelAt({-1.5f, 0}), 255, 0, 0); // the red half, 3.2 units wide
    EXPECT_RGB(PixelAt({1.5f, 0}), 0, 0, 255);
}

TEST_F(RenderSpriteTest, SpinAboutZTurnsTheImage) {
    SpriteRenderer* sr = AddSprite("halves", {0, 0, 0});
    sr->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Capture();
    // A quarter turn anticlockwise puts the red (left) half at the bottom.
    EXPECT_RGB(PixelAt({0, -0.5f}), 255, 0, 0);
    EXPECT_RGB(PixelAt({0, 0.5f}), 0, 0, 255);
    // Before the turn the sprite reached 1 unit to either side; now it is 1 wide and 2 high and
    // reaches only 0.5, so x = -0.8 is empty.
    EXPECT_RGB(PixelAt({-0.8f, 0}), 0, 0, 0);
}

TEST_F(RenderSpriteTest, TintMultipliesTheImage) {
    SpriteRenderer* sr = AddSprite("white", {0, 0, 0});
    // Each channel of the image is multiplied by the tint: white gives 255, then 255 * 0.5, which
    // rounds to 128, and 0.
    sr->color = {1, 0.5f, 0, 1};
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 255, 128, 0);
}

TEST_F(RenderSpriteTest, HalfAlphaBlendsWithWhatIsBehind) {
    AddSprite("blue", {0, 0, 0})->sortingOrder = 0;
    // The order is set explicitly on both, so red is blended over blue: half of each gives 128, 0,
    // 128. With the order reversed the opaque blue would hide it.
    SpriteRenderer* front = AddSprite("red", {0, 0, 0});
    front->sortingOrder = 1;
    front->color.a = 0.5f;
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 128, 0, 128);
}

TEST_F(RenderSpriteTest, ImageWithoutAlphaChannelStillFades) {
    // Opaque images skip blending when drawn at full alpha; a faded one must still blend.
    ASSERT_TRUE(WriteOpaqueSheet(255, 0, 0));
    AddSprite("blue", {0, 0, 0});
    AddSprite("blue", {2, 0, 0});
    SpriteRenderer* faded = AddSprite("red", {0, 0, 0});
    faded->sprite = Resources::LoadSprite("Test/Opaque:o");
    faded->color.a = 0.5f;
    faded->sortingOrder = 1;
    SpriteRenderer* solid = AddSprite("red", {2, 0, 0});
    // Both sprites use the same opaque image in one frame, one faded and one not. Whether to blend
    // must therefore follow each sprite's alpha and not be settled once for the image.
    solid->sprite = faded->sprite;
    solid->sortingOrder = 1;
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 128, 0, 128);
    EXPECT_RGB(PixelAt({2, 0}), 255, 0, 0);
}

struct HiddenCase {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*hide)(SpriteRenderer&);
};

class RenderHiddenTest : public RenderSpriteTest, public ::testing::WithParamInterface<HiddenCase> {};

// Each case starts from a sprite that would fill the middle of the screen with red and changes one
// thing, so black there can only come from that change.
TEST_P(RenderHiddenTest, NothingIsDrawn) {
    SpriteRenderer* sr = AddSprite("red", {0, 0, 0});
    GetParam().hide(*sr);
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 0, 0, 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    RenderWays, RenderHiddenTest,
    ::testing::Values(HiddenCase{"alpha 0", [](SpriteRenderer& s) { s.color = {1, 1, 1, 0}; }},
                      HiddenCase{"renderer disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }},
                      HiddenCase{"object inactive", [](SpriteRenderer& s) { s.gameObject().SetActive(false); }},
                      HiddenCase{"no sprite", [](SpriteRenderer& s) { s.sprite = nullptr; }},
                      HiddenCase{"outside the view", [](SpriteRenderer& s) { s.transform().SetPosition({20, 0, 0}); }}),
    CaseName<RenderHiddenTest::ParamType>);

TEST_F(RenderSpriteTest, AlphaBackToOneShowsItAgain) {
    // The respawn blink fades body parts to 0 and pops them back to opaque.
    SpriteRenderer* sr = AddSprite("red", {0, 0, 0});
    // The sprite is captured hidden before it is shown again, so a renderer dropped while its
    // alpha was 0 has to find its way back when only the colour changes.
    sr->color.a = 0;
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 0, 0, 0);
    sr->color.a = 1;
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 255, 0, 0);
}

struct OrderCase {
    const char* what;
    // Red is created first, green second; both at the origin.
    int redOrder, greenOrder;
    // An empty name stands for the Default layer, as does a name that is not in the list.
    const char *redLayer, *greenLayer;
    float redZ, greenZ;
    bool redOnTop;
};

// The list of layers is shared by the whole program. It is set for each case and put back to
// Default alone afterwards, so other tests do not inherit these layers. Layers are listed from
// back to front: "Fondo" lies behind Default and "Frente" before it.
class RenderOrderTest : public RenderSpriteTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        RenderSpriteTest::SetUp();
        SortingLayers::Set({"Fondo", "Default", "Frente"});
    }
    void TearDown() override {
        SortingLayers::Set({"Default"});
        RenderSpriteTest::TearDown();
    }
};

// The rules apply in turn: layer, then sorting order, then depth, then age. A later rule only
// decides when the earlier ones are equal, so red with order 5 still lies under green with order 0
// when green is in "Frente".
TEST_P(RenderOrderTest, TopmostIsDrawnLast) {
    const OrderCase& c = GetParam();
    SpriteRenderer* red = AddSprite("red", {0, 0, c.redZ}, "Red");
    SpriteRenderer* green = AddSprite("green", {0, 0, c.greenZ}, "Green");
    red->sortingOrder = c.redOrder;
    green->sortingOrder = c.greenOrder;
    red->sortingLayer = c.redLayer;
    green->sortingLayer = c.greenLayer;
    Capture();
    if (c.redOnTop) EXPECT_RGB(PixelAt({0, 0}), 255, 0, 0) << c.what;
    else EXPECT_RGB(PixelAt({0, 0}), 0, 255, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    RenderRules, RenderOrderTest,
    ::testing::Values(OrderCase{"higher sorting order on top", 1, 0, "", "", 0, 0, true},
                      OrderCase{"lower sorting order below", -1, 0, "", "", 0, 0, false},
                      OrderCase{"later layer beats a higher order", 5, 0, "", "Frente", 0, 0, false},
                      OrderCase{"earlier layer below Default", 5, 0, "Fondo", "Default", 0, 0, false},
                      OrderCase{"unknown layer counts as Default", 1, 0, "NoSuchLayer", "", 0, 0, true},
                      OrderCase{"same order: larger z is further back", 0, 0, "", "", 0, 1, true},
                      OrderCase{"same order and z: created later on top", 0, 0, "", "", 0, 0, false}),
    CaseName<RenderOrderTest::ParamType>);

TEST_F(RenderSpriteTest, ChildrenDrawWithTheirParentsTransform) {
    GameObject* parent = scene_->CreateObject("Parent");
    parent->transform().SetPosition({1, 0, 0});
    // The child is never turned itself. The parent's half turn reaches it twice over: its offset
    // of 1 becomes -1, giving 1 - 1 = 0, and its image is mirrored.
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    GameObject* child = scene_->CreateObject("Child", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0}); // in front of the parent: world x = 0
    auto* sr = child->AddComponent<SpriteRenderer>();
    sr->sprite = SpriteNamed("halves");
    Capture();
    EXPECT_RGB(PixelAt({-0.5f, 0}), 0, 0, 255);
    EXPECT_RGB(PixelAt({0.5f, 0}), 255, 0, 0);
}

// What a renderer keeps of its world pose is renewed by any move above it, however many
// moves came between two looks and whoever looked between them.
TEST_F(RenderSpriteTest, KeptBoundsFollowEveryMoveAboveThem) {
    // The sprite and the tile chunk both hang below P, which hangs below G. Neither renderer's own
    // object moves in this test, so any change in its bounds has to be noticed through the objects
    // above.
    GameObject* g = scene_->CreateObject("G");
    GameObject* p = scene_->CreateObject("P", &g->transform());
    SpriteRenderer* sprite = AddSprite("red", {0, 0, 0}, "W");
    sprite->transform().SetParent(&p->transform(), false);
    TileChunkRenderer::Placement tile;
    tile.sprite = SpriteNamed("red");
    TileChunkRenderer::BuildLayer(*p, {tile}, 0, "");
    auto* chunk = p->GetComponentInChildren<TileChunkRenderer>();
    ASSERT_NE(chunk, nullptr);
    // The middle of the bounds follows the position whatever the width, so the sprite and the
    // chunk can be checked with the same offsets.
    const auto centreX = [](const Renderer& r) {
        WorldRect b;
        EXPECT_TRUE(r.WorldBounds(b));
        return (b.minX + b.maxX) / 2;
    };
    // Starting centres are measured, not assumed, because a tile need not be centred on its
    // layer's origin.
    const float spriteAt = centreX(*sprite), chunkAt = centreX(*chunk);
    struct Step {
        const char* what;
        void (*act)(Transform& g, Transform& p);
        float offset; // of both from where they started
        bool lookAtSpriteOnly = false;
    };
    // Offsets count from the start and add up over the steps, since poses are kept: with G at 3,
    // moving P to 1 gives 4, and G at 5 with P at 2 gives 7.
    const Step steps[] = {
        {"grandparent moved", [](Transform& g, Transform&) { g.SetPosition({1, 0, 0}); }, 1},
        {"grandparent moved again", [](Transform& g, Transform&) { g.SetPosition({2, 0, 0}); }, 2, true},
        {"only the sprite was looked at", [](Transform& g, Transform&) { g.SetPosition({3, 0, 0}); }, 3},
        {"parent moved", [](Transform&, Transform& p) { p.SetLocalPosition({1, 0, 0}); }, 4},
        {"two moves unlooked at", [](Transform& g, Transform& p) {
             g.SetPosition({5, 0, 0});
             p.SetLocalPosition({2, 0, 0});
         }, 7},
        {"quiet frames", [](Transform&, Transform&) {}, 7},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(g->transform(), p->transform());
        engine_.Frame(1 / 60.0f);
        EXPECT_FLOAT_EQ(centreX(*sprite), spriteAt + step.offset);
        // Skipping the chunk once leaves its kept bounds two moves old while the sprite's are
        // fresh. The next step then shows that one renderer's look does not mark the change as
        // seen for the other.
        if (!step.lookAtSpriteOnly) {
            EXPECT_FLOAT_EQ(centreX(*chunk), chunkAt + step.offset);
        }
    }
}

// Art that has rested (unchanged long enough to sit in the render system's grid) is drawn
// as soon as it changes, in the frame it changes.
struct RestedDrawCase {
    const char* what;
    Vector3 at; // of the red sprite's object, or of the tile layer holding a red tile
    bool tiles;
    // The change under test. It receives all that any case needs, and each one uses only its part.
    void (*act)(GameObject& object, Camera& camera, const SpriteRef& green);
    Rgb centreAfter; // the view's centre in the frame after the change
    bool restHidden = false; // disabled and left to rest so, drawn, before the change
};

class RenderRestedDrawTest : public RenderSpriteTest, public ::testing::WithParamInterface<RestedDrawCase> {};

TEST_P(RenderRestedDrawTest, DrawnInTheFrameOfTheChange) {
    const RestedDrawCase& c = GetParam();
    GameObject* object = nullptr;
    if (c.tiles) {
        object = scene_->CreateObject("Layer");
        object->transform().SetPosition(c.at);
        TileChunkRenderer::Placement p;
        p.sprite = SpriteNamed("red");
        TileChunkRenderer::BuildLayer(*object, {p}, 0, "");
    } else {
        object = &AddSprite("red", c.at)->gameObject();
    }
    // Art has to stay unchanged for a number of drawn frames before it counts as resting; the two
    // extra frames leave some margin.
    Capture(RendererIndex::kStillAfter + 2);
    // Without this check the test could pass with art that never rested and was looked at afresh
    // in every frame.
    ASSERT_GE(RenderSystem::Get()->index().griddedCount(), 1u);
    if (c.restHidden) {
        // Resting is decided in drawn frames only.
        object->GetComponent<SpriteRenderer>()->SetEnabled(false);
        Capture(RendererIndex::kStillAfter + 2);
        // A disabled renderer rests too, and it must wake when enabled although neither its pose
        // nor its sprite has changed.
        ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 1u);
    }
    const Rgb before = Pixel(640, 360);
    c.act(*object, *camera_, SpriteNamed("green"));
    // Exactly one frame is drawn after the change. With more, a picture that lags a frame behind
    // would go unnoticed.
    Capture(1);
    EXPECT_RGB(Pixel(640, 360), c.centreAfter.r, c.centreAfter.g, c.centreAfter.b) << "before: " << before.r;
}

// Objects placed at x = 50 are far outside the 6.4 units the view reaches to each side, so they
// rest unseen until the object or the camera moves.
INSTANTIATE_TEST_SUITE_P(
    RenderRules, RenderRestedDrawTest,
    ::testing::Values(
        RestedDrawCase{"camera moves onto it", {50, 0, 0}, false,
                       [](GameObject&, Camera& cam, const SpriteRef&) { cam.transform().SetPosition({50, 0, -10}); },
                       {255, 0, 0}},
        RestedDrawCase{"camera moves off it", {0, 0, 0}, false,
                       [](GameObject&, Camera& cam, const SpriteRef&) { cam.transform().SetPosition({50, 0, -10}); },
                       {0, 0, 0}},
        RestedDrawCase{"it moves into view", {50, 0, 0}, false,
                       [](GameObject& g, Camera&, const SpriteRef&) { g.transform().SetPosition({0, 0, 0}); }, {255, 0, 0}},
        RestedDrawCase{"its sprite changes", {0, 0, 0}, false,
                       [](GameObject& g, Camera&, const SpriteRef& green) { g.GetComponent<SpriteRenderer>()->sprite = green; },
                       {0, 255, 0}},
        RestedDrawCase{"it is enabled again", {0, 0, 0}, false,
                       [](GameObject& g, Camera&, const SpriteRef&) { g.GetComponent<SpriteRenderer>()->SetEnabled(true); },
                       {255, 0, 0}, true},
        RestedDrawCase{"its tile layer moves into view", {50, 0, 0}, true,
                       [](GameObject& g, Camera&, const SpriteRef&) { g.transform().SetPosition({0, 0, 0}); }, {255, 0, 0}}),
    CaseName<RenderRestedDrawTest::ParamType>);

TEST_F(RenderSpriteTest, WithoutAMainCameraOnlyTheClearIsDrawn) {
    // The camera stays in the scene and active. Losing its tag alone means it is no longer the
    // main one, and then no sprite is drawn.
    camera_->gameObject().tag = "Untagged";
    AddSprite("red", {0, 0, 0});
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 0, 0, 0);
}

TEST_F(RenderSpriteTest, UnreadableImageIsSkippedNotFatal) {
    // Only the picture is removed. Its description stays, so the sprites are still found by name
    // and the failure comes when the image itself is needed.
    std::filesystem::remove(dir_ / "resources" / "Test" / "Sheet.png");
    AddSprite("red", {0, 0, 0});
    AddSprite("green", {1, 0, 0});
    // Two sprites share the missing image and two frames are drawn, so the failure is met more
    // than once and must be harmless each time.
    Capture(2);
    EXPECT_RGB(PixelAt({0, 0}), 0, 0, 0);
}

} // namespace
} // namespace lb::test
