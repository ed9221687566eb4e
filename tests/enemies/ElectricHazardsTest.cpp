#include "enemies/Codigo_Binario.hpp"
#include "enemies/EnemySupport.hpp"
#include "enemies/Rayo.hpp"
#include "enemies/Rayo_neon.hpp"
#include "enemies/luzherir.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lb;
using namespace lb::test;

namespace {

// The shipped neon ray 10 units from the hero, with a cycle of its own.
struct NeonRay {
    EnemyLevel level;
    GameObject* g = nullptr;
    Rayo_neon* ray = nullptr;
    NeonRay(float on, float off) {
        g = level.Place("Rayo_Electrico", {10, 0, 0});
        ray = g->GetComponent<Rayo_neon>();
        ray->Time_on = on;
        ray->Time_off = off;
        level.f.Frames(1);
    }
    bool CollidersOn() const {
        return std::all_of(ray->list_coll2D.begin(), ray->list_coll2D.end(),
                           [](const Ref<Collider2D>& c) { return c && c->enabled(); });
    }
    bool Lit() const { return ray->spRenderer && ray->spRenderer->sprite != nullptr; }
    int Frame() const {
        const auto& sheet = ray->spLaserHoja;
        auto it = std::find(sheet.begin(), sheet.end(), ray->spRenderer->sprite);
        return it == sheet.end() ? -1 : static_cast<int>(it - sheet.begin());
    }
};

// The hum starts at the first switch-on, at the end of the first cycle (the prefab's
// source does not play on awake, so rays far away stay silent).
TEST(RayoNeon, OnForTimeOnOfEveryCycleWithItsCollidersAndHum) {
    NeonRay r(1, 3);
    ASSERT_FALSE(r.ray->list_coll2D.empty());
    ASSERT_EQ(r.ray->spLaserHoja.size(), 11u);
    // Sampled in the middle of each phase: on 0-1 s, off 1-3 s, on 3-4 s, off 4-6 s.
    struct Sample {
        float at;
        bool on;
    };
    float t = 1.0f / 60.0f;
    for (const Sample s : {Sample{0.5f, true}, Sample{2.0f, false}, Sample{3.5f, true}, Sample{5.0f, false},
                           Sample{6.5f, true}}) {
        SCOPED_TRACE(s.at);
        r.level.f.Seconds(s.at - t);
        t = s.at;
        EXPECT_EQ(r.CollidersOn(), s.on);
        EXPECT_EQ(r.Lit(), s.on);
        EXPECT_EQ(r.ray->apagado, !s.on);
        if (s.at > 3) {
            EXPECT_EQ(r.ray->audioSour->isPlaying(), s.on);
        }
    }
}

TEST(RayoNeon, TimeOnZeroNeverSwitchesOff) {
    NeonRay r(0, 2);
    for (int i = 0; i < 8; ++i) {
        r.level.f.Seconds(0.5f);
        EXPECT_TRUE(r.CollidersOn());
        EXPECT_FALSE(r.ray->apagado);
    }
}

TEST(RayoNeon, TimeOffZeroShowsTheFirstFrameForEver) {
    NeonRay r(0, 0);
    for (int i = 0; i < 50; ++i) {
        r.level.f.Frames(1);
        ASSERT_EQ(r.Frame(), 0);
    }
    EXPECT_TRUE(r.ray->audioSour->isPlaying());
}

TEST(RayoNeon, AnimationStepsByTheFrameTable) {
    NeonRay r(0, 1000);
    // One counter step per frame: frame 1 at count 7, 2 at 10, ..., 10 at 42, then round again.
    const std::pair<int, int> expected[] = {{7, 1}, {10, 2}, {15, 3}, {20, 4}, {28, 5},
                                            {30, 6}, {32, 7}, {35, 8}, {40, 9}, {42, 10}};
    int count = r.ray->contador;
    for (const auto& [at, frame] : expected) {
        while (count <= at) {
            r.level.f.Frames(1);
            ++count;
        }
        EXPECT_EQ(r.Frame(), frame) << "count " << at;
    }
    r.level.f.Frames(6); // a new round starts at 1: frame 0 is not shown again
    EXPECT_EQ(r.Frame(), 10);
    r.level.f.Frames(1);
    EXPECT_EQ(r.Frame(), 1);
}

TEST(RayoNeon, FreezesOutOfRangeSoundIncluded) {
    NeonRay r(1, 3);
    r.level.f.Seconds(3.5f);
    ASSERT_TRUE(r.ray->audioSour->isPlaying());
    r.level.HeroAt({-150, 2.9f});
    r.level.f.Frames(2);
    const float timer = r.ray->timer;
    const int count = r.ray->contador;
    r.level.f.Seconds(3);
    EXPECT_FLOAT_EQ(r.ray->timer, timer);
    EXPECT_EQ(r.ray->contador, count);
    EXPECT_TRUE(r.CollidersOn());
    EXPECT_TRUE(r.ray->audioSour->isPlaying());
}

TEST(RayoNeon, HurtsTheHeroOnlyWhileOn) {
    NeonRay r(1, 3);
    // Off after 1 s: the hero walks in while it is off, and is hurt when it comes on.
    r.level.f.Seconds(1.2f);
    ASSERT_FALSE(r.CollidersOn());
    r.level.HeroAt({10, 2.9f});
    r.level.f.Seconds(0.5f);
    EXPECT_FLOAT_EQ(r.level.f.health().Size(), 1.0f);
    r.level.f.Seconds(1.5f);
    EXPECT_LT(r.level.f.health().Size(), 1.0f);
}

TEST(CodigoBinario, LoopsFiveFramesOnItsScreen) {
    EnemyLevel level;
    GameObject* g = level.Place("Rayo_Codigo", {10, 0, 0});
    auto* code = g->GetComponent<Codigo_Binario>();
    level.f.Frames(1);
    ASSERT_EQ(code->length, 5);
    ASSERT_TRUE(code->spRenderer);
    EXPECT_EQ(&code->spRenderer->gameObject(), g->transform().Find("Cuerpo_2") ? &g->transform().Find("Cuerpo_2")->gameObject() : nullptr);
    auto frame = [&] {
        auto it = std::find(code->spLaserHoja.begin(), code->spLaserHoja.end(), code->spRenderer->sprite);
        return static_cast<int>(it - code->spLaserHoja.begin());
    };
    std::vector<int> seen;
    for (int i = 0; i < 90; ++i) {
        level.f.Frames(1);
        if (seen.empty() || seen.back() != frame()) seen.push_back(frame());
    }
    // 0..4 then 0..4 in one round of 41 counts; later rounds start at count 1.
    const std::vector<int> first = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
    ASSERT_GE(seen.size(), first.size());
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 10), first);
    code->cambiar(5); // beyond the sheet: no change
    EXPECT_EQ(frame(), seen.back());
}

TEST(RayoLuz, FlickersWithinItsBoundsEveryPhysicsStep) {
    EnemyLevel level;
    GameObject* g = level.Place("Rayo", {10, 0, 0});
    auto* rayo = g->GetComponent<Rayo>();
    rayo->min = 1;
    rayo->max = 3;
    level.f.Frames(1);
    float last = -1;
    int changes = 0;
    for (int i = 0; i < 60; ++i) {
        level.f.Frames(1);
        const float v = rayo->luz->intensity;
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 3.0f);
        if (v != last) ++changes;
        last = v;
    }
    EXPECT_GT(changes, 40);
}

TEST(LuzHerir, ASecondShotWithinTheFlashDoesNotExtendIt) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Hacker_1", {30, 2.86f, 0});
    auto* flash = g->GetComponent<luzherir>();
    level.f.Frames(1);
    ASSERT_TRUE(flash->rendererCarg);
    EXPECT_EQ(flash->rendererCarg->shader, "Sprites/Default");
    level.Shoot(*g); // 3 frames
    EXPECT_EQ(flash->rendererCarg->shader, "Sprites/Diffuse");
    level.f.Frames(3);
    level.Shoot(*g);   // about 0.1 s after the first: dropped
    level.f.Frames(6); // about 0.23 s after the first, 0.12 s after the second
    EXPECT_EQ(flash->rendererCarg->shader, "Sprites/Default");
    EXPECT_TRUE(flash->terminado);
}

} // namespace
