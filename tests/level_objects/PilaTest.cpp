#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "level_objects/BarraBateria.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "level_objects/Pila.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Light.hpp"
#include "platform/ui/Bar.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace lb;
using namespace lb::test;

namespace {

Pila* MakeBattery(Scene& s, Vector2 at) {
    s.BeginBuild();
    GameObject* g = s.CreateObject("Pila");
    g->tag = "Pila";
    g->transform().SetPosition({at.x, at.y, 0});
    g->transform().SetLocalScale({2, 2, 1});
    s.CreateObject("Luz", &g->transform())->AddComponent<Light>();
    auto* audio = g->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    audio->clip = Clip(0.4f);
    Pila* p = g->AddComponent<Pila>();
    s.EndBuild();
    return p;
}

struct LevelObjectsBattery : ::testing::Test {
    LevelFixture f;
    Posts refills;
    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.lm().nivelFinalizado = true; // no drain: only the batteries move the bar
        f.Seconds(0.5f);
        refills.Watch(f.scene(), "LlenarBarraBateria");
        f.battery().SetSize(0.5f);
    }
};

TEST_F(LevelObjectsBattery, CollectedOnceThenHiddenUntilTheRespawnBringsItBack) {
    Pila* pila = MakeBattery(f.scene(), {0, 3}); // both lines cross the hero's body
    f.Frames(1);
    EXPECT_EQ(refills.count, 1);
    EXPECT_NEAR(f.battery().Size(), 0.6f, 1e-5f); // one step, not two
    EXPECT_TRUE(pila->ocultado);
    EXPECT_EQ(pila->transform().localScale(), Vector3::Zero());
    EXPECT_FALSE(pila->enabled());
    EXPECT_FALSE(pila->luz->enabled());
    EXPECT_TRUE(pila->audioSour->isPlaying());
    EXPECT_TRUE(pila->gameObject().activeSelf());

    f.Seconds(1);
    EXPECT_EQ(refills.count, 1); // hidden and silent while the hero stands on it

    f.engine.notifications().Post(nullptr, "ReaparecerPila");
    EXPECT_EQ(pila->transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_TRUE(pila->enabled());
    EXPECT_TRUE(pila->luz->enabled());
    EXPECT_FALSE(pila->ocultado);
    f.Frames(1);
    EXPECT_EQ(refills.count, 2);
}

TEST_F(LevelObjectsBattery, GroundBetweenTheLinesAndTheHeroHidesIt) {
    // Both lines start left of the hero; a wall on the ground layer stands in between.
    Pila* blocked = MakeBattery(f.scene(), {-0.5f, 3});
    LevelFixture::Ground(f.scene(), "Muro", {-0.6f, 3}, {0.1f, 6});
    f.Frames(3);
    EXPECT_EQ(refills.count, 0);
    EXPECT_FALSE(blocked->ocultado);
    EXPECT_EQ(blocked->rayoUp.collider->name(), "Muro");

    // The same battery without the wall is taken.
    f.scene().Destroy(*f.scene().Find("Muro"));
    f.Frames(2);
    EXPECT_EQ(refills.count, 1);
}

TEST_F(LevelObjectsBattery, TheHeadCountsAndOtherThingsDoNot) {
    MakeBattery(f.scene(), {0, 5.3f}); // on the head only
    Pila* onEnemy = MakeBattery(f.scene(), {30, 3});
    Box(f.scene(), "Hacker", "Enemigo", {30, 3}, {1, 3}, false, "CapaSuelo");
    f.Frames(2);
    EXPECT_EQ(refills.count, 1);
    EXPECT_FALSE(onEnemy->ocultado);
}

TEST_F(LevelObjectsBattery, LightPulsesAsASawtooth) {
    Pila* pila = MakeBattery(f.scene(), {30, 3});
    float top = 0, lowAfterTop = 10;
    bool dropped = false;
    while (pila->luzint == 0) f.Frames(1); // until the first physics step
    float previous = 0;
    for (int i = 0; i < 150; ++i) { // 125 physics steps
        f.Frames(1);
        const float v = pila->luz->intensity;
        if (v < previous) dropped = true;
        if (!dropped) top = std::max(top, v);
        else lowAfterTop = std::min(lowAfterTop, v);
        previous = v;
    }
    ASSERT_TRUE(dropped);
    EXPECT_GE(top, 3.95f); // the top step is shown before the drop
    EXPECT_LE(top, 4.05f + 1e-4f);
    EXPECT_NEAR(lowAfterTop, 0.1f + 0.05f, 0.051f);
    EXPECT_FLOAT_EQ(pila->luz->range, 10.0f);
}

TEST(LevelObjectsBatteryNight, NightLevelsShortenTheLight) {
    for (int scene : {1, 2}) {
        LevelFixture f;
        ASSERT_TRUE(f.Load(scene));
        Pila* pila = MakeBattery(f.scene(), {30, 3});
        f.Frames(1);
        EXPECT_FLOAT_EQ(pila->luz->range, scene == 2 ? 4.0f : 10.0f) << f.scene().name();
    }
}

// The HUD battery bar with its warning sound (1 s long).
struct WarningLevel {
    LevelFixture f;
    BarraBateria* warning = nullptr;
    std::set<std::uint64_t> heard;
    WarningLevel() {
        EXPECT_TRUE(f.Load(1));
        f.lm().nivelFinalizado = true;
        GameObject& barObj = f.battery().gameObject();
        auto* audio = barObj.AddComponent<AudioSource>();
        audio->playOnAwake = false;
        audio->clip = Clip(1.0f, "aviso");
        warning = barObj.AddComponent<BarraBateria>();
    }
    // Steps the frames, noting every warning sound that starts.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            f.Frames(1);
            for (const auto* v : warning->audioSour->SoundingVoices()) heard.insert(v->id);
        }
    }
};

TEST(LevelObjectsBatteryWarning, BoundsAreExclusive) {
    struct Case {
        float size;
        bool warns;
    };
    for (const Case c : {Case{0.3f, false}, Case{0.01f, false}, Case{0, false}, Case{0.29f, true},
                         Case{0.02f, true}}) {
        SCOPED_TRACE(c.size);
        WarningLevel t;
        t.f.battery().SetSize(c.size);
        t.Run(0.9f);
        EXPECT_TRUE(t.heard.empty()); // the first warning waits one clip length
        t.Run(0.25f);
        EXPECT_EQ(t.heard.size(), c.warns ? 1u : 0u);
    }
}

TEST(LevelObjectsBatteryWarning, RepeatsWhileLowAndStopsAfterTheRefill) {
    WarningLevel t;
    t.f.battery().SetSize(0.2f);
    t.Run(3.1f);
    EXPECT_EQ(t.heard.size(), 3u); // about one per clip length
    // A refill during a pending cycle: that one still sounds, then no more.
    t.Run(0.5f);
    t.f.battery().SetSize(0.5f);
    t.Run(0.6f);
    EXPECT_EQ(t.heard.size(), 4u);
    t.Run(3);
    EXPECT_EQ(t.heard.size(), 4u);
}

} // namespace
