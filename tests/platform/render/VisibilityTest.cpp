#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include "platform/render/RenderTestUtil.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace lb {
namespace {

// Counts the visibility callbacks its object receives.
class VisibilityProbe : public Behaviour {
public:
    int becameVisible = 0, becameInvisible = 0;
    std::function<void()> onVisible;
    void OnBecameVisible() override {
        ++becameVisible;
        if (onVisible) onVisible();
    }
    void OnBecameInvisible() override { ++becameInvisible; }
};

// No presentation at all: visibility works without a window or a renderer.
class RenderVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = &engine_.scenes().NewEmptyScene("Visibility");
        GameObject* cam = scene_->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        camera_ = cam->AddComponent<Camera>();
        camera_->orthographicSize = 5; // sees x in -8.9..8.9, y in -5..5
        sprite_ = std::make_shared<Sprite>();
        sprite_->w = sprite_->h = 10; // 1 x 1 world unit
    }
    struct Thing {
        GameObject* object;
        SpriteRenderer* renderer;
        VisibilityProbe* probe;
        VisibilityProbe* second;
    };
    Thing Make(Vector3 at) {
        GameObject* g = scene_->CreateObject("Thing");
        g->transform().SetPosition(at);
        auto* sr = g->AddComponent<SpriteRenderer>();
        sr->sprite = sprite_;
        auto* p = g->AddComponent<VisibilityProbe>();
        auto* p2 = g->AddComponent<VisibilityProbe>();
        return {g, sr, p, p2};
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine_.Frame(1 / 60.0f);
    }
    Engine engine_;
    Scene* scene_ = nullptr;
    Camera* camera_ = nullptr;
    std::shared_ptr<Sprite> sprite_;
};

TEST_F(RenderVisibilityTest, EachChangeIsReportedOnceToEveryBehaviour) {
    Thing t = Make({0, 0, 0});
    Frames(3);
    EXPECT_EQ(t.probe->becameVisible, 1);
    EXPECT_EQ(t.second->becameVisible, 1);
    EXPECT_EQ(t.probe->becameInvisible, 0);
    EXPECT_TRUE(t.renderer->isVisible());

    t.object->transform().SetPosition({30, 0, 0});
    Frames(3);
    EXPECT_EQ(t.probe->becameInvisible, 1);
    EXPECT_EQ(t.second->becameInvisible, 1);
    EXPECT_FALSE(t.renderer->isVisible());

    t.object->transform().SetPosition({0, 0, 0});
    Frames(2);
    EXPECT_EQ(t.probe->becameVisible, 2);
    EXPECT_EQ(t.probe->becameInvisible, 1);
}

TEST_F(RenderVisibilityTest, NeverSeenMeansNoCallback) {
    Thing t = Make({0, 40, 0});
    Frames(3);
    EXPECT_EQ(t.probe->becameVisible, 0);
    EXPECT_EQ(t.probe->becameInvisible, 0);
}

TEST_F(RenderVisibilityTest, BoundsTouchingTheViewEdgeCount) {
    // Centre 0.4 units outside the top edge, but half a unit tall: still overlapping.
    Thing t = Make({0, 5.4f, 0});
    Frames();
    EXPECT_EQ(t.probe->becameVisible, 1);
    t.object->transform().SetPosition({0, 5.6f, 0});
    Frames();
    EXPECT_EQ(t.probe->becameInvisible, 1);
}

TEST_F(RenderVisibilityTest, MovingTheCameraOntoAnObjectMakesItVisible) {
    // A screen parked off view opens itself when moved into view, or when the view moves.
    Thing t = Make({100, 0, 0});
    Frames();
    EXPECT_EQ(t.probe->becameVisible, 0);
    camera_->transform().SetPosition({100, 0, -10});
    Frames();
    EXPECT_EQ(t.probe->becameVisible, 1);
}

struct HideCase {
    const char* what;
    void (*hide)(GameObject&, SpriteRenderer&, Camera&);
};

class RenderVisibilityHideTest : public RenderVisibilityTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(RenderVisibilityHideTest, BecomesInvisibleOnce) {
    Thing t = Make({0, 0, 0});
    Frames();
    ASSERT_EQ(t.probe->becameVisible, 1);
    GetParam().hide(*t.object, *t.renderer, *camera_);
    Frames(3);
    EXPECT_EQ(t.probe->becameInvisible, 1) << GetParam().what;
    EXPECT_FALSE(t.renderer->isVisible()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    RenderWays, RenderVisibilityHideTest,
    ::testing::Values(
        HideCase{"renderer disabled", [](GameObject&, SpriteRenderer& r, Camera&) { r.SetEnabled(false); }},
        HideCase{"object deactivated", [](GameObject& g, SpriteRenderer&, Camera&) { g.SetActive(false); }},
        HideCase{"sprite removed", [](GameObject&, SpriteRenderer& r, Camera&) { r.sprite = nullptr; }},
        HideCase{"camera no longer main", [](GameObject&, SpriteRenderer&, Camera& c) { c.gameObject().tag = "Untagged"; }},
        HideCase{"camera disabled", [](GameObject&, SpriteRenderer&, Camera& c) { c.SetEnabled(false); }}),
    test::CaseName<RenderVisibilityHideTest::ParamType>);

TEST_F(RenderVisibilityTest, CallbackMayDestroyAnotherRendererAtOnce) {
    Thing a = Make({0, 0, 0});
    Thing b = Make({1, 0, 0});
    Thing c = Make({2, 0, 0});
    Scene* scene = scene_;
    GameObject* victim = b.object;
    a.probe->onVisible = [scene, victim] { scene->DestroyImmediate(*victim); };
    Frames(2);
    EXPECT_EQ(a.probe->becameVisible, 1);
    EXPECT_EQ(c.probe->becameVisible, 1);
    ASSERT_NE(RenderSystem::Get(), nullptr);
    EXPECT_EQ(RenderSystem::Get()->rendererCount(), 2u);
}

TEST_F(RenderVisibilityTest, CallbackMayCreateRenderers) {
    Thing a = Make({0, 0, 0});
    VisibilityProbe* spawnedProbe = nullptr;
    a.probe->onVisible = [&] {
        Thing s = Make({0, 1, 0});
        spawnedProbe = s.probe;
    };
    Frames(3);
    ASSERT_NE(spawnedProbe, nullptr);
    EXPECT_EQ(a.probe->becameVisible, 1);
    EXPECT_EQ(spawnedProbe->becameVisible, 1);
}

} // namespace
} // namespace lb
