#include "character/Personaje.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "level_objects/CheckPoint.hpp"
#include "level_objects/LevelObjectsSupport.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Joystick.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace lb;
using namespace lb::test;

namespace {

struct LevelObjectsCheckPoint : ::testing::Test {
    LevelFixture f;
    Posts updates;
    void SetUp() override {
        ASSERT_TRUE(f.Load(1));
        f.Seconds(0.5f);
        updates.Watch(f.scene(), "ActualizarCheckPoint");
    }
    CheckPoint* Make(Vector2 at) {
        GameObject* g = f.scene().CreateObject("CheckPoint");
        g->tag = "CheckPoint";
        g->transform().SetPosition({at.x, at.y, 0});
        f.scene().CreateObject("Antena", &g->transform());
        auto* audio = g->AddComponent<AudioSource>();
        audio->playOnAwake = false;
        audio->clip = Clip(0.5f);
        return g->AddComponent<CheckPoint>();
    }
    void RunTo(float x) {
        const float dir = x > Hero().position().x ? 1.0f : -1.0f;
        f.joystick().SetInput({dir, 0});
        for (int i = 0; i < 600 && (Hero().position().x - x) * dir < 0; ++i) f.Frames(1);
        f.joystick().SetInput({0, 0});
        f.Frames(3);
    }
    Transform& Hero() { return f.heroObject().transform(); }
    Transform* Respawn() { return f.lm().tranCheckPoint.get(); }
};

// Follows the antenna's spin frame by frame and adds up the degrees turned.
struct SpinMeter {
    Transform* antena;
    float last = 0, total = 0;
    explicit SpinMeter(Transform* a) : antena(a), last(a->rotation().ZAngle()) {}
    void Sample() {
        float d = antena->rotation().ZAngle() - last;
        while (d > 180) d -= 360;
        while (d <= -180) d += 360;
        total += d;
        last = antena->rotation().ZAngle();
    }
};

TEST_F(LevelObjectsCheckPoint, HeroBodyActivatesItOnceWithTheLongSpin) {
    CheckPoint* cp = Make({10, 0});
    f.Frames(1);
    SpinMeter spin(cp->antena.get());
    f.battery().SetSize(0.7f);
    RunTo(14);
    ASSERT_EQ(updates.count, 1);
    EXPECT_TRUE(cp->girado);
    EXPECT_EQ(std::any_cast<Transform*>(updates.last), &cp->transform());
    EXPECT_EQ(Respawn(), &cp->transform());
    EXPECT_NEAR(f.lm().bateriaOncheck, 0.7f, 0.011f); // the bar as it was at that moment
    EXPECT_TRUE(cp->audioSour->isPlaying());
    for (int i = 0; i < 60 * 5; ++i) {
        f.Frames(1);
        spin.Sample();
    }
    EXPECT_NEAR(spin.total, 460.0f, 0.1f); // 230 steps of 2 degrees

    // Passing again neither posts nor spins.
    RunTo(5);
    RunTo(14);
    spin.Sample();
    EXPECT_EQ(updates.count, 1);
    EXPECT_NEAR(spin.total, 460.0f, 0.1f);
}

TEST_F(LevelObjectsCheckPoint, OnlyTheLatestNewCheckpointCounts) {
    CheckPoint* ahead = Make({10, 0});
    CheckPoint* further = Make({20, 0});
    CheckPoint* behind = Make({-10, 0});
    RunTo(24);
    EXPECT_EQ(Respawn(), &further->transform());
    RunTo(5); // back through the first one: already used, the respawn stays
    EXPECT_EQ(Respawn(), &further->transform());
    EXPECT_TRUE(ahead->girado);
    RunTo(-14); // a new one behind does become the respawn point
    EXPECT_EQ(Respawn(), &behind->transform());
    EXPECT_EQ(updates.count, 3);
}

TEST_F(LevelObjectsCheckPoint, HeadAloneOrGroundInBetweenDoesNotCount) {
    // The vertical line passes through the head but beside the body.
    CheckPoint* byHead = Make({-0.7f, 0});
    // A slab on the ground layer over the mast hides the hero below it.
    CheckPoint* covered = Make({10, 0});
    LevelFixture::Ground(f.scene(), "Voladizo", {10, 8.5f}, {3, 1});
    f.Seconds(0.5f);
    EXPECT_FALSE(byHead->girado);
    RunTo(14);
    EXPECT_FALSE(covered->girado);
    EXPECT_EQ(updates.count, 0);
}

TEST_F(LevelObjectsCheckPoint, UpperLineGivesOneTurnAndRearmsAfterFiveSeconds) {
    // Beside the mast: the jump crosses the upper line with the body, the vertical line only
    // with the head.
    CheckPoint* cp = Make({-0.8f, 0});
    f.Frames(1);
    SpinMeter spin(cp->antena.get());
    auto jump = [&] {
        f.hero().Saltar();
        for (int i = 0; i < 90; ++i) {
            f.Frames(1);
            spin.Sample();
        }
    };
    jump();
    EXPECT_FALSE(cp->finEspera);
    jump(); // within 5 s: no second turn
    for (int i = 0; i < 60 * 2 + 20; ++i) {
        f.Frames(1);
        spin.Sample();
    }
    EXPECT_NEAR(spin.total, 360.0f, 0.1f);
    EXPECT_TRUE(cp->finEspera); // 5 s after the first crossing
    jump();
    for (int i = 0; i < 60 * 3; ++i) {
        f.Frames(1);
        spin.Sample();
    }
    EXPECT_NEAR(spin.total, 720.0f, 0.1f);
    EXPECT_FALSE(cp->girado);
    EXPECT_EQ(updates.count, 0);
}

TEST_F(LevelObjectsCheckPoint, ActivationWaitsAFrameWhenTheUpperLineFires) {
    // Sunk so that both lines cross the standing hero's body.
    CheckPoint* cp = Make({0, -8});
    f.Frames(1);
    EXPECT_FALSE(cp->finEspera);
    EXPECT_EQ(updates.count, 0);
    f.Frames(1);
    EXPECT_EQ(updates.count, 1);
}

} // namespace
