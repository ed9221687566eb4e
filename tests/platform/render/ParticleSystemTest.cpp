/*
 * Runs particle systems frame by frame at a fixed 1/60 s and checks how they emit, age, move and
 * stop, then that they are drawn. Most tests set a system up through Make, advance it with Frames
 * and look at its particles. The last test also covers light glows: it counts the pages of the
 * scaled image cache before and after the scene-loaded call, and again once everything has been
 * shown.
 */
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RenderTestUtil.hpp"
#include "platform/render/ScaledImageCache.hpp"

#include <SDL_image.h>
#include <cstdio>

namespace lb::test {
namespace {

class RenderParticleTest : public RenderFixture {
protected:
    // The tuning is a plain function pointer, so the lambdas passed in can't capture anything.
    // Null leaves the defaults.
    ParticleSystem* Make(Vector3 at, void (*tune)(ParticleSystem&) = nullptr) {
        // Built inside a batch so the tuning lands before it wakes and plays.
        scene_->BeginBuild();
        GameObject* g = scene_->CreateObject("Effect");
        g->transform().SetPosition(at);
        auto* ps = g->AddComponent<ParticleSystem>();
        if (tune) tune(*ps);
        scene_->EndBuild();
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(1 / 60.0f);
    }
};

TEST_F(RenderParticleTest, BurstFliesOutDiesAndStaysStopped) {
    ParticleSystem* ps = Make({1, 2, 0}, [](ParticleSystem& p) {
        p.burstCount = 30;
        p.duration = 0.5f;
        p.startLifetime = 1;
        p.startSpeed = 4;
    });
    EXPECT_TRUE(ps->isPlaying());
    // No frame has run yet: the whole burst is out as soon as the build ends.
    ASSERT_EQ(ps->particleCount(), 30);
    Frames(30); // 0.5 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()); // the burst still flies
    for (const auto& p : ps->particles()) {
        const float d = Vector2::Distance(p.position, {1, 2});
        // Particles start at between half and all of startSpeed, so after 0.5 s they are 4 * 0.5 *
        // 0.5 = 1 to 4 * 0.5 = 2 units from the origin of the burst.
        EXPECT_GE(d, 4 * 0.5f * 0.5f - 1e-3f);
        EXPECT_LE(d, 4 * 0.5f + 1e-3f);
    }
    // 30 + 31 frames are about 1.02 s, just over the lifetime of 1 s.
    Frames(31); // past the longest lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Two more seconds, four times the duration, show that an effect that doesn't loop won't start
    // again.
    Frames(120);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderParticleTest, SameSeedSameParticles) {
    auto run = [](std::uint32_t seed) {
        Engine engine;
        // Seeded before the system is made, because the burst can come out as soon as it wakes.
        engine.Seed(seed);
        Scene& scene = engine.scenes().NewEmptyScene("P");
        auto* ps = scene.CreateObject("E")->AddComponent<ParticleSystem>();
        for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.0f);
        std::vector<float> out;
        for (const auto& p : ps->particles()) {
            out.push_back(p.position.x);
            out.push_back(p.position.y);
        }
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would be equal too, and the comparison below would prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(RenderParticleTest, GravityPullsDownAndPauseFreezes) {
    ParticleSystem* ps = Make({0, 0, 0}, [](ParticleSystem& p) {
        p.burstCount = 5;
        // Almost no speed of its own, so the fall is due to gravity alone.
        p.startSpeed = 0.0001f;
        p.gravity = 10;
        p.startLifetime = 5;
    });
    Frames(30);
    const float y = ps->particles().front().position.y;
    // That is -1.25. Moving in steps of 1/60 s misses the exact curve by a few hundredths, hence
    // the wide tolerance.
    EXPECT_NEAR(y, -0.5f * 10 * 0.25f, 0.1f); // s = g t^2 / 2 after 0.5 s
    // The frames go on at time scale 0 but no game time passes, so the position must be exactly
    // the same.
    engine_.time().SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(ps->particles().front().position.y, y);
}

TEST_F(RenderParticleTest, ColourAndSizeFollowTheParticlesLife) {
    ParticleSystem* ps = Make({0, 0, 0}, [](ParticleSystem& p) {
        p.startColor = {1, 0, 0, 1};
        p.endColor = {0, 0, 1, 0};
        p.startSize = 2;
        p.endSize = 0;
    });
    // A particle made by hand, not one of the system's own: colour and size depend only on its age
    // and lifetime and the system's start and end values. At age 1 of 2 each is halfway, so the
    // size goes from 2 to 1.
    ParticleSystem::Particle p;
    p.lifetime = 2;
    p.age = 1;
    const Color mid = ps->ColorAt(p);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FLOAT_EQ(ps->SizeAt(p), 1);
    p.age = 5; // past its life: the end values, not beyond
    EXPECT_FLOAT_EQ(ps->ColorAt(p).a, 0);
    EXPECT_FLOAT_EQ(ps->SizeAt(p), 0);
}

TEST_F(RenderParticleTest, NotPlayedOnAwakeWaitsForPlay) {
    ParticleSystem* ps = Make({0, 0, 0}, [](ParticleSystem& p) { p.playOnAwake = false; });
    Frames(3);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), ps->burstCount);
    // A system counts as playing while particles still fly, so stopping has to remove them as well
    // for the next check to hold.
    ps->Stop(true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(RenderParticleTest, LoopingEffectKeepsEmittingAndRespectsTheCap) {
    ParticleSystem* ps = Make({0, 0, 0}, [](ParticleSystem& p) {
        p.loop = true;
        p.duration = 0.25f;
        p.burstCount = 10;
        p.rateOverTime = 40;
        p.startLifetime = 10;
        p.maxParticles = 25;
    });
    // Two seconds at 40 a second ask for 80 particles even without the bursts, and none dies
    // within its 10 s, so only the cap can hold the count at 25.
    Frames(120);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 25);
}

TEST_F(RenderParticleTest, DrawnWhereTheParticlesAre) {
    Make({0, 0, 0}, [](ParticleSystem& p) {
        p.burstCount = 40;
        // Nearly still, so the particles pile up at the origin and reach about half a unit each
        // way, leaving (1, 1) black.
        p.startSpeed = 0.001f;
        p.startSize = 1;
        p.endSize = 1;
        p.startColor = {0, 1, 0, 1};
        p.endColor = {0, 1, 0, 1};
        p.startLifetime = 10;
    });
    Capture(2);
    EXPECT_GT(PixelAt({0, 0}).g, 200);
    EXPECT_RGB(PixelAt({1, 1}), 0, 0, 0);
}

// A level whose only additive, tinted and fading effect (on a sheet without alpha) and
// tinted glow show up in play: the pages their scaled copies are kept on were made while
// the level loaded, so showing them makes none.
TEST_F(RenderParticleTest, PagesForGlowsAndEffectsShownInPlayAreMadeWhenTheSceneLoads) {
    ASSERT_TRUE(WriteOpaqueSheet(255, 255, 255));
    ParticleSystem* ps = Make({-2, 0, 0}, [](ParticleSystem& p) {
        p.sprite = Resources::LoadSprite("Test/Opaque:o");
        p.additive = true;
        p.burstCount = 1;
        p.startSpeed = 0;
        p.startSize = p.endSize = 1; // one drawn size: its scaled copy is made on its second frame
        p.startColor = {1, 0.5f, 0, 1};
        p.endColor = {1, 0.5f, 0, 0};
        p.startLifetime = 2;
    });
    ASSERT_TRUE(ps->sprite);
    GameObject* lamp = scene_->CreateObject("Lamp");
    lamp->transform().SetPosition({2, 0, 0});
    auto* light = lamp->AddComponent<Light>();
    light->color = {0.2f, 0.4f, 1, 1};
    light->intensity = 0; // turned up in play, as a pulsing lamp is
    light->range = 2;
    // The effect is inactive while the scene loads, so its pages must be prepared for objects not
    // yet shown.
    ps->gameObject().SetActive(false);
    Install();
    RenderBackend* backend = RenderSystem::Get()->backend();
    ASSERT_NE(backend, nullptr);
    ScaledImageCache* cache = backend->scaledImages();
    ASSERT_NE(cache, nullptr);
    const std::size_t before = cache->pages();
    RenderSystem::Get()->OnSceneLoaded(*scene_);
    const std::size_t loaded = cache->pages();
    // The effect is copied unfaded then fading, the glow faded and (fully up) not.
    EXPECT_EQ(loaded, before + 4);
    ps->gameObject().SetActive(true);
    Frames(20);
    // The two intensities show the glow first faded and then fully up, so both of its kinds of
    // copy are used.
    for (float intensity : {1.0f, 4.0f}) {
        light->intensity = intensity;
        Frames(20);
    }
    // Without this the page count could stay the same simply because nothing was ever cached.
    EXPECT_GT(cache->regions(), 0u);
    EXPECT_EQ(cache->pages(), loaded) << "nothing made in play";
    Capture();
    // After 60 frames the effect is about halfway through its 2 s, so its red has faded to about
    // half of 255, still above 100.
    EXPECT_GT(PixelAt({-2, 0}).r, 100) << "the effect, faded into the background";
    EXPECT_GT(PixelAt({-2, 0}).r, PixelAt({-2, 0}).b);
    EXPECT_GT(PixelAt({2, 0}).b, 200) << "the glow at its full";
}

} // namespace
} // namespace lb::test
