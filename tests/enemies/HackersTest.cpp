/*
 * Runs the shipped hacker prefabs in a small level and checks their patrol, their contact attack,
 * their shooting and their lives. Each test builds its own EnemyLevel, usually moves the hero away
 * so that he does not interfere, and changes the hacker's fields before any frame runs. Time is
 * then stepped by frames or seconds, and the results are read from the hacker's fields, the posted
 * attacks, the spawned objects or the statistics. Several tests depend on the half-second lock
 * after a turn and on the 1.5 s between shots, so their waits are chosen to fall just before or
 * just after those limits.
 */
#include "enemies/DisparoEnemigo.hpp"
#include "enemies/EnemySupport.hpp"
#include "enemies/Hackers.hpp"
#include "level/EstadistJuego.hpp"
#include "level/LevelManager.hpp"
#include "platform/render/Light.hpp"
#include "platform/ui/Bar.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace lb;
using namespace lb::test;

namespace {

// A hacker's centre when it stands on the fixture's ground (top at y = 0).
constexpr float kStandY = 2.86f;

// No patrol: the hacker stays where it is (turns still change its facing).
void Stand(Hackers& h) {
    // A turn negates velMovimiento, so zero stays zero however often the hacker turns. The body's
    // velocity is cleared too, so that no earlier motion carries on.
    h.velMovimiento = 0;
    h.rigid2D->SetVelocity({0, 0});
}

TEST(HackersPatrol, WalksTheWayItsSpeedPointsAndFacesIt) {
    for (const float speed : {-5.0f, 5.0f}) {
        SCOPED_TRACE(speed);
        EnemyLevel level;
        level.HeroAt({-150, 2.9f});
        GameObject* g = level.Place("Hacker_1", {60, kStandY, 0});
        auto* h = g->GetComponent<Hackers>();
        h->velMovimiento = speed;
        const float x0 = g->transform().position().x;
        level.f.Seconds(1.0f);
        const float moved = g->transform().position().x - x0;
        // The product is positive only when the movement has the sign of the speed. With a speed
        // of 5 or -5 the hacker must have gone more than 0.6 units that way.
        EXPECT_GT(moved * speed, 3.0f) << "moved " << moved;
        EXPECT_EQ(g->transform().FacesLeft(), speed > 0); // unrotated faces -x
        EXPECT_FLOAT_EQ(h->velMovimiento, speed);
    }
}

TEST(HackersPatrol, TurnsOnceAtALedgeAndIgnoresObstaclesDuringTheLock) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    // A ledge 20 units ahead: the fixture ground ends at x = 200.
    GameObject* g = level.Place("Hacker_1", {190, kStandY, 0});
    // The speed is set before the first frame, so the hacker has to turn away from its unrotated
    // facing at once.
    auto* h = g->GetComponent<Hackers>();
    h->velMovimiento = 5;
    level.f.Frames(1);
    ASSERT_FALSE(g->transform().FacesLeft() == false); // turned to +x on its first frame
    // At 5 units/s this brings it to about x = 193, still short of the edge at 200, so the turn at
    // the edge falls inside the counting loop.
    level.f.Seconds(0.6f);
    // A walk to the edge: one turn back, never a second one while the probe hangs over it.
    int turns = 0;
    bool facedLeft = g->transform().FacesLeft();
    // 180 frames are 3 s, or 15 units of walking: enough to cover the last 7 units and come part
    // of the way back.
    for (int i = 0; i < 180; ++i) {
        level.f.Frames(1);
        if (g->transform().FacesLeft() != facedLeft) ++turns;
        facedLeft = g->transform().FacesLeft();
    }
    EXPECT_EQ(turns, 1);
    EXPECT_LT(h->velMovimiento, 0);
    EXPECT_LT(g->transform().position().x, 200);
    EXPECT_GT(g->transform().position().y, 2); // still on the ground
}

TEST(HackersPatrol, ASecondTurnWithinHalfASecondIsIgnored) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Hacker_1", {60, kStandY, 0});
    auto* h = g->GetComponent<Hackers>();
    level.f.Frames(2);
    const float v = h->velMovimiento;
    // StartRoutine runs the coroutine up to its first wait at once, so the speed is already
    // reversed on the next line with no frame in between. girado is false while the lock holds and
    // true when a new turn is allowed.
    h->StartRoutine(h->GirarEnemigoCO());
    EXPECT_FLOAT_EQ(h->velMovimiento, -v);
    EXPECT_FALSE(h->girado);
    level.f.Seconds(0.45f);
    h->StartRoutine(h->GirarEnemigoCO()); // within the lock: dropped
    EXPECT_FLOAT_EQ(h->velMovimiento, -v);
    // 0.45 s and 0.1 s make 0.55 s since the first turn, just past the lock, so the third call is
    // accepted and brings back the original speed.
    level.f.Seconds(0.1f);
    EXPECT_TRUE(h->girado);
    h->StartRoutine(h->GirarEnemigoCO());
    EXPECT_FLOAT_EQ(h->velMovimiento, v);
}

TEST(HackersPatrol, TurnsAtAWallAndAtAnotherEnemy) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    LevelFixture::Ground(level.f.scene(), "Muro", {40, 4}, {2, 8});
    GameObject* a = level.Place("Hacker_1", {50, kStandY, 0}, "Hacker_A");
    GameObject* b = level.Place("Hacker_1", {80, kStandY, 0}, "Hacker_B");
    b->GetComponent<Hackers>()->velMovimiento = -5;
    a->GetComponent<Hackers>()->velMovimiento = -5;
    // At 5 units/s each could cover 20 units in this time. Without a turn, A would go from 50 to
    // 30, straight through the wall.
    level.f.Seconds(4);
    // Both stay between the wall and each other, never passing or climbing.
    const float xa = a->transform().position().x, xb = b->transform().position().x;
    // The wall is 2 wide around x = 40, so its near face is at 41.
    EXPECT_GT(xa, 41);
    EXPECT_LT(xa, xb);
    EXPECT_LT(a->transform().position().y, 4);
    EXPECT_LT(b->transform().position().y, 4);
}

// Each of the four rays: a character collider where only that ray passes.
TEST(HackersAttack, EachRayThatSeesTheCharacterPostsOnePincharse) {
    struct Case {
        const char* ray;
        Vector2 at; // relative to the hacker
        const char* tag;
    };
    // Both tags are used on each axis, so either one must count as the character. The offsets keep
    // each box off the other rays' paths.
    const Case cases[] = {
        {"right", {2.0f, 0.1f}, "Player"},
        {"left", {-2.0f, 0.1f}, "Cabeza"},
        {"top", {0, 3.0f}, "Player"},
        {"bottom", {0, -3.0f}, "Cabeza"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ray);
        EnemyLevel level;
        level.HeroAt({-150, 2.9f});
        // Floating, still, and with no ground below: the hacker holds still in the air.
        GameObject* g = level.Place("Hacker_1", {60, 40, 0}, "Hacker_Prueba");
        auto* h = g->GetComponent<Hackers>();
        h->danio = 2.5f;
        Stand(*h);
        h->rigid2D->SetGravityScale(0);
        Attacks attacks;
        attacks.Watch(level.f.scene());
        Box(level.f.scene(), "Tocado", c.tag, {60 + c.at.x, 40 + c.at.y}, {0.2f, 0.2f}, true, "CapaSuelo");
        level.f.Frames(1);
        ASSERT_EQ(attacks.list.size(), 1u);
        EXPECT_TRUE(attacks.list[0].wellFormed);
        // Compared with the hacker's position and not the box's: the payload carries where the
        // attacker is.
        EXPECT_NEAR(attacks.list[0].x, g->transform().position().x, 1e-4);
        EXPECT_FLOAT_EQ(attacks.list[0].danio, 2.5f);
        EXPECT_EQ(attacks.list[0].name, "Hacker_Prueba");
    }
}

TEST(HackersAttack, ACharacterColliderOffTheGroundLayerIsNotSeen) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Hacker_1", {60, 40, 0});
    Stand(*g->GetComponent<Hackers>());
    g->GetComponent<Hackers>()->rigid2D->SetGravityScale(0);
    Attacks attacks;
    attacks.Watch(level.f.scene());
    // Almost the same place as the "right" case above, with only the layer changed. It shows that
    // the rays pick colliders by layer before the tag matters.
    Box(level.f.scene(), "Tocado", "Player", {62, 40.1f}, {0.2f, 0.2f}, true, "Personaje");
    level.f.Frames(3);
    EXPECT_TRUE(attacks.list.empty());
}

TEST(HackersAttack, RunningIntoAHackerCostsTheHeroATenthOfItsHealth) {
    EnemyLevel level;
    level.Place("Hacker_1", {8, kStandY, 0});
    level.f.Seconds(1.5f);
    // Full health is 1.0, so exactly one hit of a tenth may count in the 1.5 s; a second one would
    // leave 0.8.
    EXPECT_NEAR(level.f.health().Size(), 0.9f, 1e-4);
}

TEST(HackersShooting, OnlyHacker2ShootsAndItsLightIsDimmer) {
    struct Case {
        const char* name;
        bool shoots;
        float max, min;
    };
    for (const Case& c : {Case{"Hacker_1", false, 100, 20}, Case{"Hacker_1_Nuevo", false, 100, 20},
                          Case{"Hacker_2", true, 10, 2}}) {
        SCOPED_TRACE(c.name);
        EnemyLevel level;
        GameObject* g = level.Place(c.name, {30, kStandY, 0});
        auto* h = g->GetComponent<Hackers>();
        level.f.Frames(1);
        EXPECT_EQ(h->maxIntensidad, c.max);
        EXPECT_EQ(h->minIntensidad, c.min);
        level.Shoot(*g);
        // Shoot runs three frames, about 0.05 s, and the light is still at its maximum then. The
        // next 0.25 s must bring it back to the minimum.
        EXPECT_FLOAT_EQ(h->luzPunto->intensity, c.max);
        level.f.Seconds(0.25f);
        EXPECT_FLOAT_EQ(h->luzPunto->intensity, c.min);
        // Two firing intervals, so a hacker that can shoot has had time to do so with the hero 30
        // units away.
        level.f.Seconds(3);
        EXPECT_EQ(level.f.scene().FindComponents<DisparoEnemigo>().empty(), !c.shoots);
    }
}

TEST(HackersShooting, Hacker2FiresAtOnceInRangeThenEveryOneAndAHalfSeconds) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Hacker_2", {-100, kStandY, 0});
    auto* h = g->GetComponent<Hackers>();
    Stand(*h); // so the distances below hold
    Spawns shots;
    // Swapped before the first frame, since the first shot comes as soon as the hero is found in
    // range.
    h->disparo = shots.Make("DisparoEnemigo");
    level.f.Seconds(1);
    EXPECT_EQ(shots.count(), 1u); // 50 units away: in range from the first step
    level.HeroAt({60, 2.9f});     // 160 away: out of range
    // Twice the firing interval passes with no shot. The wait is over by the time the hero
    // returns, so the next shot comes within two frames.
    level.f.Seconds(3);
    EXPECT_EQ(shots.count(), 1u);
    EXPECT_FALSE(h->enRadio);
    level.HeroAt({-60, 2.9f});
    level.f.Frames(2);
    EXPECT_EQ(shots.count(), 2u);
    // Counted from the second shot: about 1.48 s with the two frames above, still under 1.5 s. The
    // next 0.1 s passes the limit, and a further 1.5 s reaches the one after it.
    level.f.Seconds(1.45f);
    EXPECT_EQ(shots.count(), 2u);
    level.f.Seconds(0.1f);
    EXPECT_EQ(shots.count(), 3u);
    level.f.Seconds(1.5f);
    EXPECT_EQ(shots.count(), 4u);
}

TEST(HackersShooting, ShotsFlyTheWayTheShooterFacesAfterAnyNumberOfTurns) {
    for (int turns = 0; turns <= 5; ++turns) {
        SCOPED_TRACE("turns " + std::to_string(turns));
        EnemyLevel level;
        level.HeroAt({-150, 2.9f});
        // The hero stays 30 units to the left throughout. Shots that fly right after an odd number
        // of turns therefore follow the shooter's facing and not the hero's side.
        GameObject* g = level.Place("Hacker_2", {-120, kStandY, 0});
        auto* h = g->GetComponent<Hackers>();
        Stand(*h);
        level.f.Frames(1);
        h->disparado = false; // hold fire while turning
        for (int i = 0; i < turns; ++i) {
            h->StartRoutine(h->GirarEnemigoCO());
            // Longer than the half-second lock; with a shorter wait the next turn would be dropped
            // and the parity below would be wrong.
            level.f.Seconds(0.55f);
        }
        const bool facesRight = turns % 2 == 1; // unrotated it faces -x
        h->disparado = true;
        level.f.Frames(3);
        auto shots = level.f.scene().FindComponents<DisparoEnemigo>();
        ASSERT_FALSE(shots.empty());
        DisparoEnemigo* shot = shots.front();
        const float x0 = shot->transform().position().x;
        level.f.Seconds(0.2f);
        EXPECT_EQ(shot->velocidad > 0, facesRight);
        EXPECT_EQ(shot->transform().position().x > x0, facesRight);
        EXPECT_EQ(shot->transform().position().x > g->transform().position().x, facesRight);
    }
}

TEST(HackersLives, FiveShotsKillForFivePointsAndResetRestoresLives) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    Ref<GameObject> g = level.Place("Hacker_1", {30, kStandY, 0});
    auto* h = g->GetComponent<Hackers>();
    Spawns muerte;
    h->particulaMuerte = muerte.Make("Particula");
    for (int i = 0; i < 4; ++i) level.Shoot(*g);
    // Five lives less four shots leave one. After the reset another four must leave it standing
    // again, so it survives eight shots in all before the last one.
    EXPECT_EQ(h->numVidasActual, 1);
    Engine::Current().notifications().Post(nullptr, "ResetearVidas");
    EXPECT_EQ(h->numVidasActual, 5);
    for (int i = 0; i < 4; ++i) level.Shoot(*g);
    ASSERT_TRUE(g);
    // Read before the last shot, because the object is gone afterwards. The tolerance below allows
    // for walking during the frames of Shoot.
    const Vector3 at = g->transform().position();
    level.Shoot(*g);
    EXPECT_FALSE(g);
    ASSERT_EQ(muerte.count(), 1u);
    EXPECT_NEAR(muerte.position().x, at.x, 0.5f);
    EXPECT_EQ(level.f.stats().puntuacion, 5);
    EXPECT_EQ(level.f.stats().enemigos, 1);
}

TEST(HackersLives, TwoShotsInTheLastStepAwardThePointsOnce) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    Ref<GameObject> g = level.Place("Hacker_1", {30, kStandY, 0});
    g->GetComponent<Hackers>()->numVidas = 1;
    // numVidas is only the starting number; the reset makes it the current count, so one hit is
    // now enough to kill.
    g->GetComponent<Hackers>()->ResetearVidas();
    Scene& s = level.f.scene();
    // Shoot would remove the first shot before making the second. Here both overlap the hacker in
    // the same physics step, and the score must still be 5 and not 10.
    for (int i = 0; i < 2; ++i) {
        GameObject* shot = s.CreateObject("Disparo");
        shot->tag = "Disparo";
        shot->transform().SetPosition(g->transform().position());
        shot->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* box = shot->AddComponent<BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        box->SetIsTrigger(true);
    }
    level.f.Frames(2);
    EXPECT_FALSE(g);
    EXPECT_EQ(level.f.stats().puntuacion, 5);
}

TEST(HackersLives, WithNoLivesInTheEditorAnyTouchKills) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    Ref<GameObject> g = level.Place("Hacker_1", {30, kStandY, 0});
    g->GetComponent<Hackers>()->numVidas = 0;
    g->GetComponent<Hackers>()->ResetearVidas();
    // Zero lives alone do not kill: the hacker lasts until something touches it, even a box
    // without a tag that is no shot.
    level.f.Frames(2);
    ASSERT_TRUE(g); // no contact yet
    Box(level.f.scene(), "Cualquiera", "Untagged", {30, kStandY}, {0.5f, 0.5f}, true);
    level.f.Frames(2);
    EXPECT_FALSE(g);
    EXPECT_EQ(level.f.stats().puntuacion, 5);
}

} // namespace
