/*
 * Runs two spawning objects in a built level and checks when they spawn, how their copies are
 * launched and that the copies end. Tests about timing replace the spawned prefab with one from
 * Timed, which notes the engine's frame number as each copy is built. Tests named for the shipped
 * objects keep the prefab that came with the placed object and count what remains in the scene.
 * The replacement must be in place before the clock advances, or the first spawn would go
 * unrecorded.
 */
#include "enemies/EnemySupport.hpp"
#include "enemies/Lanzar_Objeto.hpp"
#include "enemies/Origen_virus.hpp"

#include <gtest/gtest.h>

using namespace lb;
using namespace lb::test;

namespace {

// Counts copies by the frame they were made in.
struct Timed {
    std::vector<int> frames;
    Spawns spawns;
    // The builder keeps a pointer to this Timed and a reference to the fixture, so both must still
    // exist whenever a copy is made.
    PrefabRef Make(LevelFixture& f, const std::string& name) {
        return std::make_shared<CodePrefab>(name, [this, &f, name](Scene& s) {
            frames.push_back(static_cast<int>(f.engine.time().frameCount()));
            GameObject* g = s.CreateObject(name);
            g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
            spawns.copies.emplace_back(g);
            return g;
        });
    }
};

TEST(LanzarObjeto, ThrowsOnlyWhenTaggedOrdenador) {
    for (const char* tag : {"Ordenador", "Enemigo"}) {
        SCOPED_TRACE(tag);
        EnemyLevel level;
        GameObject* g = level.Place("Ordenador", {15, 0, 0});
        // Replaced before the first frame runs. The object's name stays "Ordenador" in both cases,
        // so a difference in the result comes from the tag alone.
        g->tag = tag;
        Timed disks;
        g->GetComponent<Lanzar_Objeto>()->disparo = disks.Make(level.f, "Disquete");
        level.f.Seconds(5);
        EXPECT_EQ(disks.frames.empty(), std::string(tag) != "Ordenador");
    }
}

TEST(LanzarObjeto, FirstThrowADelayAfterTheHeroArrivesThenEveryDelayAndAStep) {
    EnemyLevel level;
    // The hero starts 165 units from the thrower, so the 2 s wait, longer than the 1.5 s delay,
    // shows that the delay does not run while he is away.
    level.HeroAt({-150, 2.9f});
    GameObject* g = level.Place("Ordenador", {15, 0, 0});
    auto* t = g->GetComponent<Lanzar_Objeto>();
    Timed disks;
    t->disparo = disks.Make(level.f, "Disquete");
    level.f.Seconds(2);
    ASSERT_TRUE(disks.frames.empty());
    const int arrived = static_cast<int>(level.f.engine.time().frameCount());
    level.HeroAt({0, 2.9f});
    level.f.Seconds(5);
    ASSERT_GE(disks.frames.size(), 3u);
    // 1.5 s = 90 frames after the first step in range; then 1.5 s plus one 0.02 s step.
    EXPECT_NEAR(disks.frames[0] - arrived, 90, 2);
    // 1.52 s at 60 frames a second is 91.2 frames; the tolerance of 2 covers frames and physics
    // steps not lining up.
    EXPECT_NEAR(disks.frames[1] - disks.frames[0], 91, 2);
    EXPECT_NEAR(disks.frames[2] - disks.frames[1], 91, 2);
    // Launched at the editor's velocity (these copies float, so it stays).
    const Vector2 v = disks.spawns.copies.front()->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_FLOAT_EQ(v.x, t->velociX);
    EXPECT_FLOAT_EQ(v.y, t->velociY);
}

TEST(LanzarObjeto, TheShippedDiskHurtsTheHeroAndEnds) {
    EnemyLevel level;
    level.Place("Ordenador", {15, 0, 0});
    level.f.Seconds(8);
    EXPECT_LT(level.f.health().Size(), 1.0f) << "disks thrown at the hero standing 15 units away";
    size_t disks = 0;
    for (const auto& o : level.f.scene().objects())
        if (o->name == "Disquete" && !o->DestroyRequested()) ++disks;
    EXPECT_LE(disks, 3u) << "each disk ends after its lifetime";
}

TEST(OrigenVirus, ABallEveryTwoSecondsFromTheFirstFrame) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f}); // whatever the hero does
    GameObject* g = level.Place("Origen_virus", {40, 0, 0});
    Timed balls;
    g->GetComponent<Origen_virus>()->bola_Virus = balls.Make(level.f, "BolaVirus");
    const int start = static_cast<int>(level.f.engine.time().frameCount());
    // The fifth ball is due at 10 s and the sixth at 12 s, so the extra 0.1 s admits exactly five.
    level.f.Seconds(10.1f);
    ASSERT_EQ(balls.frames.size(), 5u);
    for (size_t i = 0; i < balls.frames.size(); ++i)
        EXPECT_NEAR(balls.frames[i] - start, 120 * static_cast<int>(i + 1), 2) << i;
    EXPECT_NEAR(balls.spawns.position(0).x, 40, 1e-3);
}

TEST(OrigenVirus, TheShippedBallsEndSoTheirNumberStaysBounded) {
    EnemyLevel level;
    level.HeroAt({-150, 2.9f});
    level.Place("Origen_virus", {40, 0, 0});
    auto count = [&] {
        size_t n = 0;
        for (const auto& o : level.f.scene().objects())
            if (o->name == "BolaVirus" && !o->DestroyRequested()) ++n;
        return n;
    };
    // At 30 s the balls from 26 s and 28 s are alive, while the one from 24 s ends just as another
    // is due, hence two or three.
    level.f.Seconds(30);
    EXPECT_LE(count(), 3u); // a ball every 2 s, each gone after 6 s
    EXPECT_GE(count(), 2u);
}

} // namespace
