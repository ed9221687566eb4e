/*
 * Checks what an enemy shot does on impact: which effect it spawns, whether it is moved far away,
 * and that it is gone once its lifetime is over. ShotInto puts one target in the shot's path,
 * swaps the four effects for counted ones and runs past the impact. The tests then read the
 * counters and the shot's height, or let more time pass and test the reference.
 */
#include "enemies/DisparoEnemigo.hpp"
#include "enemies/EnemySupport.hpp"

#include <gtest/gtest.h>

using namespace lb;
using namespace lb::test;

namespace {

// The shipped shot, flying towards +x into a collider of the given name and tag.
struct ShotInto {
    EnemyLevel level;
    Spawns suelo, cristal, cactus, herir;
    Ref<GameObject> shot;
    DisparoEnemigo* d = nullptr;

    // The box is 1 unit wide, so its near face is at x = 29.5. The effects are swapped before any
    // time runs, or the impact would spawn uncounted ones.
    ShotInto(const std::string& name, const std::string& tag, const char* layer = "CapaSuelo") {
        level.HeroAt({-150, 2.9f});
        Box(level.f.scene(), name, tag, {30, 20}, {1, 6}, tag != "Suelo", layer);
        shot = level.Place("DisparoEnemigo", {20, 20, 0});
        d = shot->GetComponent<DisparoEnemigo>();
        d->particulaDisparo = suelo.Make("Suelo");
        d->particulaDisparo2 = cristal.Make("Cristal");
        d->particulaDisparo3 = cactus.Make("Cactus");
        d->particulaHerir = herir.Make("Herir");
        level.f.Seconds(0.6f);
    }
    float y() const { return shot->transform().position().y; }
};

TEST(DisparoEnemigoImpacts, EffectAndFateByWhatItHits) {
    struct Case {
        const char* name;
        const char* tag;
        int suelo, cristal, cactus, herir;
        bool sentAway;
    };
    // The tag alone does not pick the effect: Muro is tagged Suelo like the first row, yet spawns
    // nothing.
    const Case cases[] = {
        {"TilemapSuelo", "Suelo", 1, 0, 0, 0, true},
        {"Cristales_1", "Untagged", 0, 1, 0, 0, true},
        {"Cactus_1", "Untagged", 0, 0, 1, 0, true},
        {"Muro", "Suelo", 0, 0, 0, 0, true},
        {"Cuerpo", "Player", 0, 0, 0, 1, false},
        {"ColliderCabeza", "Cabeza", 0, 0, 0, 1, true},
        {"CheckPoint_1", "CheckPoint", 0, 0, 0, 0, false},
        {"Wifi_1", "Item", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotInto s(c.name, c.tag);
        EXPECT_EQ(s.suelo.count(), static_cast<size_t>(c.suelo));
        EXPECT_EQ(s.cristal.count(), static_cast<size_t>(c.cristal));
        EXPECT_EQ(s.cactus.count(), static_cast<size_t>(c.cactus));
        EXPECT_EQ(s.herir.count(), static_cast<size_t>(c.herir));
        // A shot that is not sent away stays near its starting height of 20.
        EXPECT_EQ(s.y() > 100, c.sentAway);
    }
}

TEST(DisparoEnemigoImpacts, TileEffectAppearsOneUnitAheadInTheDirectionOfFlight) {
    ShotInto s("TilemapSuelo", "Suelo");
    ASSERT_EQ(s.suelo.count(), 1u);
    EXPECT_NEAR(s.suelo.position().x, s.d->vector3.x, 1e-4);
    EXPECT_GT(s.suelo.position().x, 29.0f - 0.35f); // the shot touched at about x = 29.15
    EXPECT_NEAR(s.suelo.position().y, 20, 0.01f);
}

TEST(DisparoEnemigoLifetime, IsGoneWithinItsLifetimeWhetherItHitOrNot) {
    ShotInto s("TilemapSuelo", "Suelo");
    // With the 0.6 s already run by ShotInto this makes 3.1 s, as for the free shot below.
    s.level.f.Seconds(2.5f);
    EXPECT_FALSE(s.shot);
    EnemyLevel open;
    Ref<GameObject> free = open.Place("DisparoEnemigo", {20, 40, 0});
    open.f.Seconds(3.1f);
    EXPECT_FALSE(free);
}

} // namespace
