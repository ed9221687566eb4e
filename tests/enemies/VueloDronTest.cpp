/*
 * Takes a flying enemy through losing its target, hunting, retreating and touching the hero, and
 * reads the result from its body's velocity, its flags and the attacks it sends. Some tests let
 * the drone pick its own routine as frames pass, while others call StartRoutine directly to look
 * at one movement alone. DroneLevel runs a frame with the hero at his starting place, so tests
 * that need him far away from the outset build their own level.
 */
#include "enemies/EnemySupport.hpp"
#include "enemies/VueloDron.hpp"
#include "platform/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace lb;
using namespace lb::test;

namespace {

struct DroneLevel {
    EnemyLevel level;
    GameObject* g = nullptr;
    VueloDron* d = nullptr;
    explicit DroneLevel(Vector3 at = {30, 20, 0}) {
        g = level.Place("Dron", at);
        d = g->GetComponent<VueloDron>();
        level.f.Frames(1);
    }
    Vector2 v() const { return d->rigid2D->velocity(); }
};

TEST(VueloDronRange, OutOfRangeItStopsDeadAndFallsSilent) {
    DroneLevel t;
    t.level.f.Seconds(2.5f);
    ASSERT_TRUE(t.d->audioSour->isPlaying()) << "hunting: the flight loop runs";
    t.level.HeroAt({-150, 2.9f});
    for (int i = 0; i < 30; ++i) {
        t.level.f.Frames(1);
        // A frame lasts about 0.0167 s and a physics step 0.02 s, so one frame may contain no
        // step, but two always contain at least one.
        if (i < 2) continue; // the step that sees it go
        ASSERT_EQ(t.v().x, 0);
        ASSERT_EQ(t.v().y, 0);
        ASSERT_FALSE(t.d->audioSour->isPlaying());
    }
}

TEST(VueloDronHunt, FirstStepSwervesThenLegsTowardsTheHero) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Dron", {30, 20, 0});
    auto* d = g->GetComponent<VueloDron>();
    level.f.Frames(3); // idle out of range
    ASSERT_EQ(d->rigid2D->velocity().x, 0);
    level.HeroAt({0, 2.9f});
    level.f.Frames(4); // a frame notices the hero; then a step swerves and the next starts a leg
    EXPECT_FALSE(d->final_2_CO);
    EXPECT_FALSE(d->final_CO);
    // The leg aims at the hero below and to the left: -X, -Y at full speed.
    EXPECT_FLOAT_EQ(d->rigid2D->velocity().x, -d->velodidad_X);
    EXPECT_FLOAT_EQ(d->rigid2D->velocity().y, -d->velodidad_Y);
}

TEST(VueloDronHunt, ALevelAxisGivesNoSpeedOnIt) {
    // Drone and hero are both at y = 2.9, so there is no difference on Y to give a direction,
    // while X still gets full speed.
    DroneLevel t({30, 2.9f, 0});
    t.level.HeroAt({0, 2.9f});
    t.d->final_2_CO = false; // no swerve in the way
    t.d->final_CO = true;
    // The target is set by hand because the routine is started directly. No frame runs before the
    // checks, so the velocity has to be set before the routine's first wait.
    t.d->per = &t.level.f.heroObject();
    t.d->StartRoutine(t.d->HacercarseCO());
    EXPECT_FLOAT_EQ(t.v().x, -t.d->velodidad_X);
    EXPECT_FLOAT_EQ(t.v().y, 0);
}

TEST(VueloDronHunt, SwervesAreRandomWithinFiveAndRepeatWithTheSeed) {
    auto swerves = [](std::uint32_t seed) {
        DroneLevel t;
        // Seeded after the constructor's frame, so random draws made during setup cannot shift the
        // sequence being compared.
        t.level.f.engine.Seed(seed);
        std::vector<Vector2> out;
        for (int i = 0; i < 4; ++i) {
            t.d->StartRoutine(t.d->DesvioAleatorioCO());
            out.push_back(t.v());
            EXPECT_LE(std::fabs(t.v().x), 5.0f);
            EXPECT_LE(std::fabs(t.v().y), 5.0f);
            t.level.f.Seconds(2.1f);
        }
        return out;
    };
    const auto a = swerves(7), b = swerves(7), c = swerves(8);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
    }
    EXPECT_NE(a[0].x, c[0].x);
}

TEST(VueloDronRetreat, EachRetreatEndsThreeSecondsAfterItsOwnStart) {
    DroneLevel t;
    t.d->StartRoutine(t.d->AlejarseCO());
    t.level.f.Seconds(1);
    // The second retreat would last until 4 s, but the check comes at 3.05 s, just after the first
    // one ends, when the flag is already down.
    t.d->StartRoutine(t.d->AlejarseCO());
    t.level.f.Seconds(2.05f);
    EXPECT_FALSE(t.d->alejandose) << "the first retreat's end clears it";
}

TEST(VueloDronRetreat, AShotSendsItAwayFromTheHero) {
    DroneLevel t;
    t.d->velodidad_Y = 0;
    t.level.Shoot(*t.g);
    EXPECT_EQ(t.d->numVidasActual, 4);
    EXPECT_TRUE(t.d->alejandose);
}

TEST(VueloDronContact, ARayTouchingTheHeroAttacksWithEffectsAndRetreats) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Dron", {60, 30, 0}, "Dron_7");
    auto* d = g->GetComponent<VueloDron>();
    Spawns particles;
    d->particulaDron = particles.Make("ParticulaDron");
    // Zero speeds keep the hunt from moving the drone off (60, 30). The right ray then runs from
    // (60, 31) to (62, 30) and passes through (61, 30.5), the centre of the box.
    d->velodidad_X = d->velodidad_Y = 0;
    Attacks attacks;
    attacks.Watch(level.f.scene());
    level.f.Frames(1);
    // On the right ray only (from (x, y+1) to (x+2, y)).
    Box(level.f.scene(), "Tocado", "Cabeza", {61, 30.5f}, {0.3f, 0.3f}, true, "CapaSuelo");
    level.f.Frames(1);
    ASSERT_EQ(attacks.list.size(), 1u);
    EXPECT_EQ(attacks.list[0].name, "Dron_7");
    EXPECT_EQ(particles.count(), 1u);
    // x = 61 is the centre of the touched box, not the drone's own 60 or the near edge where the
    // ray enters.
    EXPECT_NEAR(particles.position().x, 61, 1e-3);
    EXPECT_TRUE(d->alejandose);
    level.f.Frames(1); // while contact lasts it repeats every frame
    EXPECT_EQ(attacks.list.size(), 2u);
}

} // namespace
