/*
 * Checks how a walking enemy turns at ledges and dies from a touch. Each test places a Telefono in
 * a fresh level with the hero far off, steps frames, and reads its position, facing, flags or the
 * score. Its ground probes decide the turns, so the second test moves one probe by hand to see the
 * effect of the other alone.
 */
#include "enemies/Enemigo.hpp"
#include "enemies/EnemySupport.hpp"

#include <gtest/gtest.h>

using namespace lb;
using namespace lb::test;

namespace {

TEST(EnemigoWalker, TurnsOnceAtEachLedgeAndStaysOnItsPlatform) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    LevelFixture::Ground(level.f.scene(), "Repisa", {60, 10}, {20, 2}); // a ledge from 50 to 70, top at 11
    GameObject* g = level.Place("Telefono", {60, 12.91f, 0});
    float minX = 1e9f, maxX = -1e9f;
    int turns = 0;
    bool left = g->transform().FacesLeft();
    for (int i = 0; i < 60 * 12; ++i) {
        level.f.Frames(1);
        const float x = g->transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        if (g->transform().FacesLeft() != left) ++turns;
        left = g->transform().FacesLeft();
    }
    EXPECT_GT(g->transform().position().y, 11.5f) << "it never walked off";
    EXPECT_GT(minX, 50);
    EXPECT_LT(maxX, 70);
    // Starting in the middle, it must turn after at most 10, 30, 50 and 70 units of travel, all
    // within the 72 units it walks.
    EXPECT_GE(turns, 4); // 12 s at 6 units/s over a 20-unit ledge
}

TEST(EnemigoWalker, ALostRightProbeTurnsItOnceToMinusSpeed) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Telefono", {60, 40, 0}); // in the air: both probes find nothing
    auto* w = g->GetComponent<Enemigo>();
    // Without gravity the body stays at height 40, so the right probe goes on finding nothing.
    w->rigid2D->SetGravityScale(0);
    w->rigid2D->SetVelocity({w->velMovimiento, 0});
    // Only the right probe hangs over nothing: the left one stands on a small block.
    w->compSueloIzq->SetPosition({120, 0.2f, 0});
    level.f.Frames(2); // the first physics step
    EXPECT_FALSE(w->irDerecha);
    EXPECT_TRUE(w->yendoDerecha);
    EXPECT_FLOAT_EQ(w->rigid2D->velocity().x, -w->velMovimiento);
    const bool facing = g->transform().FacesLeft();
    level.f.Seconds(1);
    EXPECT_EQ(g->transform().FacesLeft(), facing) << "no second turn while only that probe is lost";
}

TEST(EnemigoWalker, WithNoLivesInTheEditorTheFirstTouchKillsForThreePoints) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    // A Ref tests false once its object is destroyed, so the death can be checked without touching
    // a dangling pointer.
    Ref<GameObject> g = level.Place("Telefono", {60, 1.91f, 0});
    g->GetComponent<Enemigo>()->numVidas = 0;
    level.f.Frames(2);
    Box(level.f.scene(), "Cualquiera", "Untagged", {60, 1.9f}, {0.5f, 0.5f}, true);
    level.f.Frames(2);
    EXPECT_FALSE(g);
    EXPECT_EQ(level.f.stats().puntuacion, 3);
    EXPECT_EQ(level.f.stats().enemigos, 0);
}

} // namespace
