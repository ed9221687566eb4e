/*
 * Places a walking enemy in a built level and checks which shots cost it a life, where a touch
 * makes it attack, and that it turns before its ground runs out. The hero is parked at x = -150 so
 * that he takes no part; in the ray test a separate box tagged "Player" is touched instead.
 */
#include "enemies/EnemySupport.hpp"
#include "enemies/VirusT4.hpp"
#include "platform/anim/Animator.hpp"

#include <gtest/gtest.h>

using namespace lb;
using namespace lb::test;

namespace {

constexpr float kStandY = 1.09f;

TEST(VirusT4LeanBack, ShotsDuringTheLeanBackCostNothing) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Virus T4", {40, kStandY, 0});
    auto* v = g->GetComponent<VirusT4>();
    level.f.Frames(2);
    level.Shoot(*g);
    EXPECT_EQ(v->numVidasActual, 4);
    ASSERT_TRUE(v->animator->IsInState(VirusT4::kEstadoInclinado));
    level.Shoot(*g); // while it leans back
    EXPECT_EQ(v->numVidasActual, 4);
    level.f.Seconds(0.4f); // the flash ends, "LeanedBack" clears and the walk resumes
    EXPECT_FALSE(v->animator->GetBool("LeanedBack"));
    EXPECT_FALSE(v->animator->IsInState(VirusT4::kEstadoInclinado));
    level.Shoot(*g);
    EXPECT_EQ(v->numVidasActual, 3);
}

TEST(VirusT4Rays, OnlyItsTwoSideRaysAttack) {
    struct Case {
        const char* where;
        Vector2 at; // relative to the virus
        bool attacks;
    };
    for (const Case& c : {Case{"right side", {0.5f, 0.6f}, true}, Case{"left side", {-0.5f, 1.5f}, true},
                          Case{"above (a hacker's top ray)", {0, 3}, false},
                          Case{"beside, out of the rays", {2.0f, 0.6f}, false}}) {
        SCOPED_TRACE(c.where);
        EnemyLevel level;
        level.HeroAt({-150, 2.9f});
        GameObject* g = level.Place("Virus T4", {60, 30, 0}, "Virus T4");
        auto* v = g->GetComponent<VirusT4>();
        // Without walking speed or gravity the virus stays at (60, 30), well above the ground, so
        // the offsets in the table hold. The right-side case, for example, puts its box at (60.5,
        // 30.6).
        v->velMovimiento = 0;
        v->rigid2D->SetGravityScale(0);
        v->rigid2D->SetVelocity({0, 0});
        Attacks attacks;
        // Watching starts before the box exists, so the very first attack is recorded.
        attacks.Watch(level.f.scene());
        Box(level.f.scene(), "Tocado", "Player", {60 + c.at.x, 30 + c.at.y}, {0.2f, 0.2f}, true, "CapaSuelo");
        level.f.Frames(1);
        EXPECT_EQ(!attacks.list.empty(), c.attacks);
        if (!attacks.list.empty()) {
            EXPECT_TRUE(attacks.list[0].wellFormed);
            EXPECT_EQ(attacks.list[0].name, "Virus T4");
        }
    }
}

TEST(VirusT4Patrol, WalksAndTurnsAtTheEndOfItsGround) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Virus T4", {188, kStandY, 0});
    auto* v = g->GetComponent<VirusT4>();
    v->velMovimiento = 4; // towards the end of the ground at x = 200
    // At 4 units a second, 3 s would cover the 12 units from x = 188 to the edge at 200, so it has
    // to turn within this time.
    level.f.Seconds(3);
    EXPECT_LT(v->velMovimiento, 0);
    EXPECT_LT(g->transform().position().x, 199);
    // It stands at 1.09, so a height above 0.5 shows that it has not dropped off the edge.
    EXPECT_GT(g->transform().position().y, 0.5f);
}

} // namespace
