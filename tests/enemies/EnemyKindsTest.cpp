#include "enemies/EnemigosVivos.hpp"
#include "enemies/EnemySupport.hpp"
#include "level/EstadistJuego.hpp"
#include "platform/StateReport.hpp"

#include <gtest/gtest.h>

using namespace lb;
using namespace lb::test;

namespace {

// Every enemy the hero can defeat: how many shots, for how many points, and whether a
// respawn gives a wounded one its lives back.
struct Kind {
    const char* prefab;
    Vector3 at; // standing on the fixture's ground, or floating for the drone
    int shots;
    int points;
    bool restored;
    int counted; // enemies counted by the statistics (5-point kills)
};

const Kind kKinds[] = {
    {"Hacker_1", {40, 2.86f, 0}, 5, 5, true, 1},
    {"Hacker_1_Nuevo", {40, 2.86f, 0}, 5, 5, true, 1},
    {"Hacker_2", {40, 2.86f, 0}, 5, 5, true, 1},
    {"Virus T4", {40, 1.09f, 0}, 5, 5, true, 1},
    {"Dron", {40, 12, 0}, 5, 5, true, 1},
    {"Telefono", {40, 1.91f, 0}, 3, 3, false, 0},
};

// One shot now, and time for a virus's lean-back to pass before the next.
void ShootAndWait(EnemyLevel& level, GameObject& g) {
    level.Shoot(g);
    level.f.Seconds(0.5f);
}

TEST(EnemyKinds, ShotsToDefeatPointsAndLivesBackOnRespawn) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.prefab);
        EnemyLevel level;
        level.HeroAt({-150, 2.9f});
        Ref<GameObject> g = level.Place(k.prefab, k.at);
        ASSERT_TRUE(g);
        level.f.Frames(1);
        EXPECT_EQ(EnemigosVivos(level.f.scene()), 1);
        // All but one shot, a respawn, then all but one again: still standing either way
        // for those whose lives come back.
        for (int i = 0; i < k.shots - 1; ++i) ShootAndWait(level, *g);
        ASSERT_TRUE(g);
        Engine::Current().notifications().Post(nullptr, "ResetearVidas");
        const int again = k.restored ? k.shots - 1 : 0;
        for (int i = 0; i < again; ++i) ShootAndWait(level, *g);
        ASSERT_TRUE(g) << "the respawn should have given its lives back";
        ShootAndWait(level, *g);
        EXPECT_FALSE(g);
        EXPECT_EQ(level.f.stats().puntuacion, k.points);
        EXPECT_EQ(level.f.stats().enemigos, k.counted);
        EXPECT_EQ(EnemigosVivos(level.f.scene()), 0);
        EXPECT_EQ(StateReport::Get("enemiesAlive"), StateValue(0));
    }
}

TEST(EnemyKinds, OnlyTheShootingHackerEverMakesShots) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.prefab);
        EnemyLevel level;
        GameObject* g = level.Place(k.prefab, {20, k.at.y, 0});
        ASSERT_TRUE(g);
        const size_t before = level.f.scene().objects().size();
        level.f.Seconds(4);
        size_t shots = 0;
        for (const auto& o : level.f.scene().objects())
            if (o->name.find("DisparoEnemigo") != std::string::npos) ++shots;
        EXPECT_EQ(shots > 0, std::string(k.prefab) == "Hacker_2") << before;
    }
}

} // namespace
