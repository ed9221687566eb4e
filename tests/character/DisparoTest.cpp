/*
 * Exercises the hero's shots in a running level: the direction and speed of flight, and the
 * effects and displacement that follow a hit. Each scenario loads its own level, optionally turns
 * the hero, fires through the hero's own method and then steps frames. Loading installs the shot
 * template, so it has to come before firing. Four spawn counters stand in for the impact effects,
 * so a test can tell which rule matched by reading the counts.
 */
#include "character/Disparo.hpp"
#include "character/Personaje.hpp"
#include "level/LevelFixture.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Joystick.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace lb;
using namespace lb::test;

namespace {

constexpr float kSpeed = 40;

// The level cast with a shot template on the hero and counting impact effects.
struct ShotLevel {
    LevelFixture f;
    Spawns herir, geometria, cristales, cactus;
    // Read by the template when a shot is built, so set it before firing. At 0 the shot keeps its
    // height, which the hit checks rely on.
    float gravityScale = 0;

    bool Load() {
        if (!f.Load(1)) return false;
        // The lambda captures this object by pointer, so a loaded ShotLevel must stay in place
        // while shots can still be made.
        f.hero().disparo = std::make_shared<CodePrefab>("Disparo", [this](Scene& s) {
            GameObject* g = s.CreateObject("Disparo");
            g->tag = "Disparo";
            g->layer = LayerMask::NameToLayer("Disparos");
            g->AddComponent<Rigidbody2D>()->SetGravityScale(gravityScale);
            auto* box = g->AddComponent<BoxCollider2D>();
            box->SetSize({1, 0.5f});
            // As a trigger the shot isn't stopped by solid targets, which lets the "Caja" row
            // expect it beyond the box.
            box->SetIsTrigger(true);
            auto* d = g->AddComponent<Disparo>();
            d->velocidad = kSpeed;
            d->particulaHerir = herir.Make("Herir");
            d->particulaDisparo = geometria.Make("Impacto");
            d->particulaDisparo2 = cristales.Make("ImpactoCristal");
            d->particulaDisparo3 = cactus.Make("ImpactoCactus");
            return g;
        });
        f.Seconds(0.5f); // settle on the ground
        return true;
    }
    // Half-turns through the stick, as the player makes them, then stands still.
    void Turn(int times) {
        // The first turn is to the left, so an odd count ends facing left: three turns give -1, 1,
        // -1.
        float dir = -1;
        for (int i = 0; i < times; ++i, dir = -dir) {
            f.joystick().SetInput({dir, 0});
            f.Frames(2);
        }
        f.joystick().SetInput({0, 0});
        f.Frames(5);
    }
    // Returns null if no shot was made. The search is by type across the scene, so the result is
    // unambiguous only while a single shot exists.
    Disparo* Fire() {
        f.hero().Disparar();
        return f.scene().FindComponent<Disparo>();
    }
};

TEST(DisparoFlight, FliesTheWayTheHeroFacesAfterAnyNumberOfTurns) {
    for (int turns = 0; turns <= 5; ++turns) {
        SCOPED_TRACE("turns " + std::to_string(turns));
        ShotLevel level;
        ASSERT_TRUE(level.Load());
        level.Turn(turns);
        const bool left = turns % 2 == 1;
        ASSERT_EQ(level.f.heroObject().transform().FacesLeft(), left);
        Disparo* shot = level.Fire();
        ASSERT_NE(shot, nullptr);
        const float x0 = shot->transform().position().x;
        level.f.Seconds(0.25f);
        EXPECT_FLOAT_EQ(shot->velocidad, left ? -kSpeed : kSpeed);
        EXPECT_FLOAT_EQ(shot->rigid2d->velocity().x, left ? -kSpeed : kSpeed);
        const float moved = shot->transform().position().x - x0;
        // 40 * 0.24 = 9.6 units. The tolerance of 1 absorbs one physics step more or less, which
        // is 0.8 units.
        EXPECT_NEAR(moved, (left ? -kSpeed : kSpeed) * 0.24f, 1.0f); // 12 physics steps
    }
}

TEST(DisparoFlight, OnlyTheHorizontalSpeedIsForced) {
    ShotLevel level;
    level.gravityScale = 1;
    ASSERT_TRUE(level.Load());
    Disparo* shot = level.Fire();
    const float y0 = shot->transform().position().y;
    level.f.Seconds(0.2f);
    EXPECT_FLOAT_EQ(shot->rigid2d->velocity().x, kSpeed);
    // Ten steps of 0.02 s would give -40; the looser bound allows for a step or two not yet run.
    EXPECT_LT(shot->rigid2d->velocity().y, -30.0f); // falling under gravity -200
    EXPECT_LT(shot->transform().position().y, y0 - 2.0f);
}

struct HitCase {
    const char* name;
    const char* tag;
    bool trigger;
    bool fromLeft;   // fired facing left at a target on the left
    // Expected spawn counts for the four effects; a row of zeros means the shot must pass through.
    int geometria, cristales, cactus, herir;
};

TEST(DisparoHits, EffectsByNameThenByEnemyTag) {
    const HitCase cases[] = {
        {"TilemapSuelo", "Suelo", false, false, 1, 0, 0, 0},
        {"TilemapSuelo", "Suelo", false, true, 1, 0, 0, 0},
        {"Cristales_3", "Untagged", false, false, 0, 1, 0, 0},
        {"Cactus", "Untagged", false, false, 0, 0, 1, 0},
        {"Hacker", "Enemigo", false, false, 0, 0, 0, 1},
        {"VirusT4", "Enemigo_2", true, false, 0, 0, 0, 1},
        {"CactusAndante", "Enemigo", false, false, 0, 0, 1, 1}, // both steps apply
        {"Wifi", "Item", true, false, 0, 0, 0, 0},
        {"Antena", "CheckPoint", true, false, 0, 0, 0, 0},
        {"Caja", "Untagged", false, false, 0, 0, 0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fromLeft ? " from the right" : ""));
        // A fresh level per row starts the counters at zero and leaves no earlier target in the
        // way.
        ShotLevel level;
        ASSERT_TRUE(level.Load());
        if (c.fromLeft) level.Turn(1);
        const float targetX = c.fromLeft ? -10.0f : 10.0f;
        BoxCollider2D* target = Box(level.f.scene(), c.name, c.tag, {targetX, 3}, {2, 6}, c.trigger);
        Disparo* shot = level.Fire();
        ASSERT_NE(shot, nullptr);
        bool hit = false;
        // Thirty frames are half a second, about 20 units of flight, enough to pass a target 10
        // units out. Stopping at the first effect reads the position right after the hit.
        for (int i = 0; i < 30 && !hit; ++i) {
            level.f.Frames(1);
            hit = level.geometria.count() + level.cristales.count() + level.cactus.count() + level.herir.count() > 0;
        }
        EXPECT_EQ(level.geometria.count(), static_cast<size_t>(c.geometria));
        EXPECT_EQ(level.cristales.count(), static_cast<size_t>(c.cristales));
        EXPECT_EQ(level.cactus.count(), static_cast<size_t>(c.cactus));
        EXPECT_EQ(level.herir.count(), static_cast<size_t>(c.herir));
        const Vector3 p = shot->transform().position();
        if (!hit) {
            // Passed through: still in play, already beyond the target.
            EXPECT_LT(p.y, 10.0f);
            EXPECT_GT(c.fromLeft ? targetX - p.x : p.x - targetX, 0.0f);
            continue;
        }
        // Sent out of the play area in the same step: 100 up for each rule that matched.
        const float lift = 100.0f * static_cast<float>((c.geometria + c.cristales + c.cactus) + c.herir);
        // "CactusAndante" matches by name and by tag, so its lift is 200 and the shot ends near
        // 202.9; a single match ends near 102.9.
        EXPECT_NEAR(p.y, 2.9f + lift, 0.3f);
        // No row expects more than one effect chosen by name, so the order of this chain doesn't
        // matter. It is null for rows such as "Hacker", where only the tag counts.
        Spawns* byName = c.geometria ? &level.geometria : c.cristales ? &level.cristales : c.cactus ? &level.cactus : nullptr;
        if (byName) {
            // One unit ahead of the shot in its direction of flight, with its rotation.
            EXPECT_EQ(byName->position(), shot->vector3);
            EXPECT_NEAR(shot->vector3.x, p.x + (c.fromLeft ? -1.0f : 1.0f), 1e-4f);
            // The effect's point was taken before the shot was lifted, so the lift is subtracted
            // to compare heights.
            EXPECT_NEAR(shot->vector3.y, p.y - lift, 1e-4f);
            EXPECT_EQ(byName->rotation(), shot->transform().rotation());
        }
        if (c.herir) {
            // Unlike the effects chosen by name, this one appears at the target's position, not
            // ahead of the shot.
            EXPECT_EQ(level.herir.position(), target->transform().position());
        }
    }
}

} // namespace
