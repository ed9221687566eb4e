// The hero moves the same per second of game time whatever the frame rate: his run speed,
// his jump heights and the first slope of level 1, played on the shipped level at the
// frame rates of slow phones, 60 Hz screens and fast monitors.
#include "../content_levels/LevelRun.hpp"
#include "character/Personaje.hpp"
#include "platform/Input.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Joystick.hpp"

#include <algorithm>
#include <gtest/gtest.h>

using namespace lb;

namespace {

// What the hero does at 60 fps, the rate the game was tuned at: the cap of 20 plus one
// step's push (1200 / 5 kg * 0.02 s); a 100 units/s jump against gravity 200 rises 24 units
// in 0.02 s steps, and the 75 units/s air jump at the top adds 13.3.
constexpr float kRunSpeed = 24.8f;
constexpr float kJumpHeight = 24.0f;
constexpr float kJumpAndAirJumpHeight = 37.3f;

class MovementAtFrameRate : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        run.fps = GetParam();
        ASSERT_TRUE(run.Load(1)) << "Nivel_1";
        hero = run.scene().Find("PersonajeBrizno");
        ASSERT_NE(hero, nullptr);
        stick = run.scene().FindComponent<Joystick>();
        ASSERT_NE(stick, nullptr);
    }
    Vector3 Position() const { return hero->transform().position(); }
    void PressJump() {
        run.engine.input().QueueKey(Key::Space, true);
        run.Frames(1);
        run.engine.input().QueueKey(Key::Space, false);
    }
    // The highest pivot height over `seconds`, sampled every frame.
    float HighestOver(double seconds) {
        float top = Position().y;
        for (int i = 0, n = static_cast<int>(seconds * run.fps + 0.5); i < n; ++i) {
            run.Frames(1);
            top = std::max(top, Position().y);
        }
        return top;
    }

    lbtest::LevelRun run;
    GameObject* hero = nullptr;
    Joystick* stick = nullptr;
};

TEST_P(MovementAtFrameRate, RunSpeedHoldsAtTheTunedValue) {
    // Leftwards: 50 units of flat street lie between the start and the level's left wall.
    stick->SetInput({-1, 0});
    run.Seconds(0.5); // up to speed
    const float from = Position().x;
    run.Seconds(1.0);
    const float speed = from - Position().x;
    EXPECT_NEAR(speed, kRunSpeed, 0.02f * kRunSpeed) << "units per second of game time";
}

TEST_P(MovementAtFrameRate, JumpAndAirJumpReachTheSameHeights) {
    run.Seconds(0.5); // standing on the street
    const float ground = Position().y;
    PressJump();
    EXPECT_NEAR(HighestOver(1.5) - ground, kJumpHeight, 0.02f * kJumpHeight) << "a jump from the ground";

    run.Seconds(1.0); // landed again
    ASSERT_NEAR(Position().y, ground, 0.05f);
    PressJump();
    run.Seconds(0.5 - 1.0 / run.fps); // the top of the jump, half a second after the press
    PressJump();
    EXPECT_NEAR(HighestOver(1.0) - ground, kJumpAndAirJumpHeight, 0.02f * kJumpAndAirJumpHeight)
        << "a jump with the air jump at its top";
}

TEST_P(MovementAtFrameRate, FirstSlopeOfLevelOneIsClimbed) {
    // The 26-degree slope rises from x 80 to x 88, 4 units, up to the street's second
    // stretch (pivot 16.9 there); its far end drops into a gap at x 114. The slope push
    // (450) barely beats gravity there, so the climb is slow: about 1 s from the foot.
    run.WithoutMessages(); // the welcome on the way would hold the hero
    stick->SetInput({1, 0});
    run.Seconds(2.5);
    EXPECT_GT(Position().x, 95.0f) << "past the top of the slope";
    EXPECT_GT(Position().y, 16.5f) << "on the upper stretch, not stuck at the slope's foot";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, MovementAtFrameRate, ::testing::Values(30, 60, 144, 240),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(p.param) + "fps"; });

} // namespace
