// The engine's wall-clock cost of a frame is measured only when asked (a frame-times file):
// otherwise its clock reads are a share of every fast headless frame.
#include "platform/Behaviour.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace lb;

struct SlowUpdate : Behaviour {
    void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
};

TEST(EngineFrameCost, MeasuredOnlyWhenAsked) {
    Engine engine;
    engine.scenes().NewEmptyScene().CreateObject("slow")->AddComponent<SlowUpdate>();

    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.lastFrameCost().updateMs, 0.0) << "not asked: no clock read";

    engine.MeasureFrameCost(true);
    engine.Frame(1.0f / 60);
    EXPECT_GE(engine.lastFrameCost().updateMs, 2.0) << "the update slept 2 ms";
    EXPECT_GE(engine.lastFrameCost().drawMs, 0.0);

    engine.MeasureFrameCost(false);
    EXPECT_EQ(engine.lastFrameCost().updateMs, 0.0);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.lastFrameCost().updateMs, 0.0);
}

} // namespace
