#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/PoseInterpolator.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lb {
namespace {

class RenderInterpolationTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = &engine_.scenes().NewEmptyScene("Interp");
        body_ = &scene_->CreateObject("Body")->transform();
        child_ = &scene_->CreateObject("Child", body_)->transform();
        child_->SetLocalPosition({0, 1, 0});
        camera_ = &scene_->CreateObject("Camera")->transform();
    }
    // One physics step that moved the body to `to`.
    void Step(Vector3 to) {
        body_->SetPosition(to);
        poses_.RecordStep({body_});
    }
    Vector2 Drawn(const Transform& t) {
        Pose2D p = Pose2D::Of(t);
        poses_.Correct(t, p);
        return p.origin;
    }
    Engine engine_;
    Scene* scene_ = nullptr;
    Transform *body_ = nullptr, *child_ = nullptr, *camera_ = nullptr;
    PoseInterpolator poses_;
};

TEST_F(RenderInterpolationTest, BodyIsDrawnBetweenItsLastTwoSteps) {
    Step({0, 0, 0});
    Step({2, 0, 0});
    for (float alpha : {0.0f, 0.25f, 0.5f, 1.0f}) {
        poses_.BeginFrame({}, nullptr, alpha);
        EXPECT_NEAR(Drawn(*body_).x, 2 * alpha, 1e-5f) << alpha;
        // What hangs under it moves with it.
        EXPECT_NEAR(Drawn(*child_).x, 2 * alpha, 1e-5f) << alpha;
        EXPECT_NEAR(Drawn(*child_).y, 1, 1e-5f);
    }
    // Game logic still reads the step pose.
    EXPECT_EQ(body_->position().x, 2);
}

// Past a handful of moving bodies the lookup goes through an index: every body (and what
// hangs under it) still finds its own correction, and a transform that is not tracked none.
TEST_F(RenderInterpolationTest, ManyMovingBodiesEachFindTheirOwnCorrection) {
    std::vector<Transform*> bodies;
    for (int i = 0; i < 20; ++i) bodies.push_back(&scene_->CreateObject("B" + std::to_string(i))->transform());
    Transform* rider = &scene_->CreateObject("Rider", bodies[13])->transform();
    for (int i = 0; i < 20; ++i) bodies[static_cast<std::size_t>(i)]->SetPosition({0, static_cast<float>(i), 0});
    poses_.RecordStep(bodies);
    for (int i = 0; i < 20; ++i) bodies[static_cast<std::size_t>(i)]->SetPosition({static_cast<float>(i), static_cast<float>(i), 0});
    poses_.RecordStep(bodies);
    poses_.BeginFrame({}, nullptr, 0.5f);
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(Drawn(*bodies[static_cast<std::size_t>(i)]).x, i * 0.5f, 1e-5f) << i;
    EXPECT_NEAR(Drawn(*rider).x, 13 * 0.5f, 1e-5f);
    Pose2D still = Pose2D::Of(*camera_);
    EXPECT_FALSE(poses_.Correct(*camera_, still));
}

TEST_F(RenderInterpolationTest, SpinIsInterpolatedToo) {
    Step({0, 0, 0});
    body_->SetRotation(Quaternion::Euler(0, 0, 90));
    poses_.RecordStep({body_});
    poses_.BeginFrame({}, nullptr, 0.5f);
    Pose2D p = Pose2D::Of(*body_);
    ASSERT_TRUE(poses_.Correct(*body_, p));
    EXPECT_NEAR(std::atan2(p.axisX.y, p.axisX.x) * kRad2Deg, 45, 1e-3f);
    // The child one unit above the body swings with it.
    const Vector2 c = Drawn(*child_);
    EXPECT_NEAR(c.x, -std::sin(45 * kDeg2Rad), 1e-4f);
    EXPECT_NEAR(c.y, std::cos(45 * kDeg2Rad), 1e-4f);
}

TEST_F(RenderInterpolationTest, MovedByFrameCodeIsDrawnWhereItIsAndStepsOnFromThere) {
    Step({0, 0, 0});
    Step({1, 0, 0});
    poses_.BeginFrame({}, nullptr, 0.5f);
    body_->SetPosition({50, 0, 0}); // a respawn teleports it
    poses_.BeginFrame({}, nullptr, 0.5f);
    EXPECT_FLOAT_EQ(Drawn(*body_).x, 50);
    Step({51, 0, 0});
    poses_.BeginFrame({}, nullptr, 0.5f);
    EXPECT_NEAR(Drawn(*body_).x, 50.5f, 1e-4f); // not smeared back across the level
}

TEST_F(RenderInterpolationTest, ResetAndUnsteppedBodiesAreDrawnAsTheyAre) {
    Step({0, 0, 0});
    Step({4, 0, 0});
    poses_.Reset();
    poses_.BeginFrame({}, nullptr, 0.5f);
    EXPECT_FLOAT_EQ(Drawn(*body_).x, 4);
    Step({8, 0, 0});
    poses_.RecordStep({}); // the body stopped being simulated
    poses_.BeginFrame({}, nullptr, 0.5f);
    EXPECT_FLOAT_EQ(Drawn(*body_).x, 8);
}

TEST_F(RenderInterpolationTest, CameraFollowingABodyStaysLevelWithItsDrawing) {
    // The camera copies the body's x in frame code after each step, as camera follow does.
    Step({0, 0, 0});
    camera_->SetPosition({0, 0, -10});
    poses_.BeginFrame({}, camera_, 0);
    for (int step = 1; step <= 3; ++step) {
        Step({2.0f * step, 0, 0});
        for (float alpha : {0.1f, 0.6f}) {
            camera_->SetPosition({body_->position().x, 0, -10});
            poses_.BeginFrame({}, camera_, alpha);
            EXPECT_NEAR(poses_.cameraCentre().x, Drawn(*body_).x, 1e-4f) << step << " " << alpha;
            EXPECT_NEAR(poses_.cameraCentre().x, 2.0f * (step - 1) + 2 * alpha, 1e-4f);
        }
    }
}

TEST_F(RenderInterpolationTest, StillCameraAndStillBodiesNeedNoCorrection) {
    Step({3, 3, 0});
    Step({3, 3, 0});
    camera_->SetPosition({1, 1, -10});
    poses_.BeginFrame({}, camera_, 0.5f);
    poses_.BeginFrame({}, camera_, 0.7f);
    EXPECT_FALSE(poses_.anyCorrection());
    EXPECT_EQ(poses_.cameraCentre(), Vector2(1, 1));
}

// Bodies join (first seen in a drawn frame) and leave (no longer stepped) among others that
// keep moving: each keeps its own history, whatever order they are kept in.
TEST_F(RenderInterpolationTest, BodiesJoiningAndLeavingKeepEveryOtherBodysHistory) {
    std::vector<Transform*> all;
    for (int i = 0; i < 16; ++i) all.push_back(&scene_->CreateObject("B" + std::to_string(i))->transform());
    auto place = [&](const std::vector<Transform*>& bodies, float x) {
        for (Transform* t : bodies) t->SetPosition({x, 0, 0});
        poses_.RecordStep(bodies);
    };
    std::vector<Transform*> first(all.begin(), all.begin() + 10), late(all.begin() + 10, all.end());
    place(first, 0);
    place(first, 2);
    // The late ones are simulated from this frame on; they have no step yet.
    for (Transform* t : late) t->SetPosition({7, 0, 0});
    std::vector<Transform*> now = first;
    now.insert(now.end(), late.begin(), late.end());
    poses_.BeginFrame(now, nullptr, 0.5f);
    for (Transform* t : first) EXPECT_NEAR(Drawn(*t).x, 1, 1e-5f) << t->name();
    for (Transform* t : late) EXPECT_FLOAT_EQ(Drawn(*t).x, 7) << t->name();
    // Every other early body stops being simulated; the rest and the late ones step on.
    std::vector<Transform*> stepped, gone;
    for (std::size_t i = 0; i < first.size(); ++i) (i % 2 ? gone : stepped).push_back(first[i]);
    for (Transform* t : stepped) t->SetPosition({6, 0, 0});
    for (Transform* t : late) t->SetPosition({9, 0, 0});
    std::vector<Transform*> next = stepped;
    next.insert(next.end(), late.begin(), late.end());
    poses_.RecordStep(next);
    poses_.BeginFrame(next, nullptr, 0.25f);
    for (Transform* t : stepped) EXPECT_NEAR(Drawn(*t).x, 3, 1e-5f) << t->name();
    for (Transform* t : late) EXPECT_NEAR(Drawn(*t).x, 7.5f, 1e-5f) << t->name();
    for (Transform* t : gone) EXPECT_FLOAT_EQ(Drawn(*t).x, 2) << t->name();
}

} // namespace
} // namespace lb
