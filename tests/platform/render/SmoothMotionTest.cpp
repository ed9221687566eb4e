#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/RenderTestUtil.hpp"

namespace lb::test {
namespace {

class RenderSmoothMotionTest : public RenderFixture {
protected:
    // The left edge of the red sprite on the screen's middle row, in logical pixels.
    int RedLeftEdge() const {
        for (int x = 0; x < 1280; ++x)
            if (IsColour(Pixel(x, 360), 255, 0, 0)) return x;
        return -1;
    }
};

TEST_F(RenderSmoothMotionTest, MovingBodyIsDrawnBetweenItsLastTwoSteps) {
    GameObject* g = scene_->CreateObject("Body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({5, 0}); // 0.1 unit (10 px) per 0.02 s step
    GameObject* part = scene_->CreateObject("Part", &g->transform());
    part->AddComponent<SpriteRenderer>()->sprite = SpriteNamed("red");

    Install();
    // Six frames of 1/120 s: 0.05 s, two steps (at 0.02 and 0.04), half a step past the last.
    for (int i = 0; i < 6; ++i) engine_.Frame(1 / 120.0f);
    const float logicX = g->transform().position().x;
    EXPECT_NEAR(logicX, 0.2f, 1e-3f); // what game logic reads
    Capture(0);
    // Drawn half way between the steps' 0.1 and 0.2: x = 0.15, the sprite's left edge at
    // 640 + (0.15 - 0.5) * 100.
    EXPECT_NEAR(RedLeftEdge(), 605, 1);
}

TEST_F(RenderSmoothMotionTest, CameraFollowingTheBodyKeepsItStillOnScreen) {
    // Camera follow runs in frame code after the steps, copying the body's x.
    class Follow : public Behaviour {
    public:
        Transform* target = nullptr;
        void LateUpdate() override {
            Vector3 p = transform().position();
            p.x = target->position().x;
            transform().SetPosition(p);
        }
    };
    GameObject* g = scene_->CreateObject("Body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({7, 0});
    g->AddComponent<SpriteRenderer>()->sprite = SpriteNamed("red");
    camera_->gameObject().AddComponent<Follow>()->target = &g->transform();
    Install();
    for (int frames : {5, 7, 3}) {
        for (int i = 0; i < frames; ++i) engine_.Frame(1 / 144.0f);
        Capture(0);
        EXPECT_NEAR(RedLeftEdge(), 590, 1) << "after " << frames << " more frames";
        Install();
    }
}

} // namespace
} // namespace lb::test
