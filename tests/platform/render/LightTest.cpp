/*
 * Checks lighting by drawing small scenes and reading pixels back. Sprites with the diffuse shader
 * show the ambient light plus what lights in range add, while the default shader ignores both. A
 * light's glow is tested apart from that, on the bare background. The last test asks the light
 * directly for its contribution, without reading pixels.
 */
#include "platform/render/Light.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/RenderTestUtil.hpp"

namespace lb::test {
namespace {

class RenderLightTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Diffuse white without a light comes out as 0.3 * 255 = 76.5, read as 77, the value the
        // tests below compare with.
        camera_->ambientLight = {0.3f, 0.3f, 0.3f, 1};
    }
    SpriteRenderer* White(Vector3 at, const char* shader) {
        GameObject* g = scene_->CreateObject("W");
        g->transform().SetPosition(at);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = SpriteNamed("white");
        sr->shader = shader;
        return sr;
    }
    // Glow is 0 unless asked for, so a light made without it can show only through the sprites it
    // lights.
    Light* AddLight(Vector3 at, float intensity, float range, float glow = 0) {
        GameObject* g = scene_->CreateObject("Light");
        g->transform().SetPosition(at);
        auto* l = g->AddComponent<Light>();
        l->intensity = intensity;
        l->range = range;
        l->glow = glow;
        return l;
    }
};

TEST_F(RenderLightTest, DiffuseSpriteShowsAmbientWithoutLights) {
    White({0, 0, 0}, "Sprites/Diffuse");
    White({2, 0, 0}, "Sprites/Default");
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 77, 77, 77);
    EXPECT_RGB(PixelAt({2, 0}), 255, 255, 255);
}

TEST_F(RenderLightTest, LightInRangeBrightensOnlyLitSprites) {
    White({0, 0, 0}, "Sprites/Diffuse");
    White({-2, 0, 0}, "Sprites/Diffuse"); // beyond the light's range
    SpriteRenderer* plain = White({2, 0, 0}, "Sprites/Default");
    // Half grey leaves room to get brighter. A white sprite is already at 255, and wrongly added
    // light would not show.
    plain->color = {0.5f, 0.5f, 0.5f, 1};
    AddLight({0, 0, 0}, 2, 1.5f);
    Capture();
    const Rgb lit = PixelAt({0, 0});
    EXPECT_GT(lit.r, 77 + 40);
    EXPECT_EQ(lit.r, lit.g);
    EXPECT_RGB(PixelAt({-2, 0}), 77, 77, 77);
    EXPECT_RGB(PixelAt({2, 0}), 128, 128, 128);
}

TEST_F(RenderLightTest, BrighterWithIntensityAndCloserToTheLight) {
    SpriteRenderer* sr = White({0, 0, 0}, "Sprites/Diffuse");
    sr->transform().SetLocalScale({6, 1, 1}); // from x = -3 to 3
    // The light sits at the sprite's left end: the two samples are 0.6 and 5.4 units away, both
    // inside the range of 8.
    Light* light = AddLight({-3, 0, 0}, 0.5f, 8);
    Capture();
    const int near = PixelAt({-2.4f, 0}).r, far = PixelAt({2.4f, 0}).r;
    EXPECT_GT(near, far);
    light->intensity = 1;
    Capture();
    EXPECT_GT(PixelAt({-2.4f, 0}).r, near);
}

TEST_F(RenderLightTest, ColouredLightTintsAndSwitchingTheShaderBackRemovesIt) {
    // A struck object is drawn lit for a moment and then back with the default shader.
    SpriteRenderer* sr = White({0, 0, 0}, "Sprites/Diffuse");
    AddLight({0, 0, 0}, 2, 3)->color = {1, 0, 0, 1};
    Capture();
    const Rgb lit = PixelAt({0, 0});
    EXPECT_GT(lit.r, lit.g + 60);
    // Red is compared with itself, so this line only checks that green and blue stay at ambient
    // under a red light.
    EXPECT_RGB(lit, lit.r, 77, 77);
    sr->shader = "Sprites/Default";
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 255, 255, 255);
}

TEST_F(RenderLightTest, DisabledLightLightsNothing) {
    White({0, 0, 0}, "Sprites/Diffuse");
    AddLight({0, 0, 0}, 4, 3, 1)->SetEnabled(false);
    Capture();
    EXPECT_RGB(PixelAt({0, 0}), 77, 77, 77);
}

TEST_F(RenderLightTest, GlowAddsLightToTheBackgroundAroundTheLight) {
    // 0.1 * 255 = 25.5, read as 26 where the glow doesn't reach.
    camera_->backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    AddLight({0, 0, 0}, 4, 2, 1)->color = {0, 1, 0, 1};
    Capture();
    const Rgb centre = PixelAt({0, 0}), edge = PixelAt({1.5f, 0}), outside = PixelAt({2.5f, 0});
    EXPECT_GT(centre.g, 200);
    EXPECT_LT(centre.r, 40);
    EXPECT_GT(centre.g, edge.g);
    EXPECT_RGB(outside, 26, 26, 26);
}

TEST_F(RenderLightTest, ContributionFallsToNothingAtRange) {
    Light* l = AddLight({0, 0, 0}, 2, 4);
    Capture(); // wakes it
    EXPECT_GT(l->Contribution({0, 0}).r, l->Contribution({2, 0}).r);
    EXPECT_GT(l->Contribution({3.9f, 0}).r, 0);
    // The range itself is already outside: 3.9 of 4 still gives something, 4 gives exactly
    // nothing.
    EXPECT_EQ(l->Contribution({4, 0}).r, 0);
    EXPECT_EQ(l->Contribution({0, 10}).r, 0);
    // A range of zero must give zero even at the light's own position, where distance and range
    // are both 0.
    l->range = 0;
    EXPECT_EQ(l->Contribution({0, 0}).r, 0);
}

} // namespace
} // namespace lb::test
