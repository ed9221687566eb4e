#include "platform/Engine.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

using namespace lb;

namespace {

struct Steps : Behaviour {
    std::vector<std::string> log;
    Routine Seconds(float s) {
        log.push_back("begin");
        co_await WaitSeconds(s);
        log.push_back("after");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await WaitFrame{};
        log.push_back("f1");
        co_await WaitEndOfFrame{};
        log.push_back("end");
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Scene* scene = &engine.scenes().NewEmptyScene();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndSecondsWaitInGameTime) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.5f));
    EXPECT_EQ(s->log, std::vector<std::string>{"begin"});
    Frames(29); // 29/60 s < 0.5 s
    EXPECT_EQ(s->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(s->log.back(), "after");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaits) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.1f));
    engine.time().SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(s->log.size(), 1u);
    engine.time().SetTimeScale(1);
    Frames(7);
    EXPECT_EQ(s->log.back(), "after");
}

TEST_F(RoutineTest, DeactivatingStopsForGood) {
    GameObject* g = scene->CreateObject("a");
    auto* s = g->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.1f));
    g->SetActive(false);
    g->SetActive(true);
    Frames(30);
    EXPECT_EQ(s->log.size(), 1u);
    EXPECT_EQ(engine.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Frames());
    EXPECT_EQ(s->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"f0", "f1", "end"}));
}

} // namespace
