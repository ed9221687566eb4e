#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RendererIndex.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include "platform/render/RenderTestUtil.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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


// Renderers that have rested long enough sit in the index's grid; each way a resting
// renderer can start or stop being seen must show in the very frame it happens.
struct RestedCase {
    const char* what;
    Vector3 at;
    void (*setup)(GameObject&, SpriteRenderer&); // before it rests; may be null
    bool visibleAtRest;
    void (*act)(GameObject&, SpriteRenderer&, Camera&, const SpriteRef& big);
    bool visibleAfter;
};

class RenderVisibilityRestedTest : public RenderVisibilityTest, public ::testing::WithParamInterface<RestedCase> {};

TEST_P(RenderVisibilityRestedTest, ChangeShowsInTheSameFrame) {
    const RestedCase& c = GetParam();
    auto big = std::make_shared<Sprite>();
    big->w = big->h = 900; // 90 x 90 units
    Thing t = Make(c.at);
    if (c.setup) c.setup(*t.object, *t.renderer);
    Frames(RendererIndex::kStillAfter + 2);
    ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 1u) << "the thing should rest by now";
    ASSERT_EQ(t.renderer->isVisible(), c.visibleAtRest);
    const int shown = t.probe->becameVisible, hidden = t.probe->becameInvisible;

    c.act(*t.object, *t.renderer, *camera_, big);
    Frames(1);
    EXPECT_EQ(t.renderer->isVisible(), c.visibleAfter);
    EXPECT_EQ(t.probe->becameVisible, shown + (c.visibleAfter && !c.visibleAtRest ? 1 : 0));
    EXPECT_EQ(t.probe->becameInvisible, hidden + (!c.visibleAfter && c.visibleAtRest ? 1 : 0));
    EXPECT_EQ(t.second->becameVisible, t.probe->becameVisible);

    // Resting again changes nothing more.
    Frames(RendererIndex::kStillAfter + 2);
    EXPECT_EQ(t.renderer->isVisible(), c.visibleAfter);
    EXPECT_EQ(t.probe->becameVisible + t.probe->becameInvisible,
              shown + hidden + (c.visibleAfter != c.visibleAtRest ? 1 : 0));
}

void Disable(GameObject&, SpriteRenderer& r) { r.SetEnabled(false); }
void NoSprite(GameObject&, SpriteRenderer& r) { r.sprite = nullptr; }
void Deactivate(GameObject& g, SpriteRenderer&) { g.SetActive(false); }
void PivotAtLeftEdge(GameObject&, SpriteRenderer& r) {
    auto s = std::make_shared<Sprite>(*r.sprite);
    s->w = 300; // 30 units wide
    s->pivot = {0, 0.5f};
    r.sprite = s;
}
void UnderAFarParent(GameObject& g, SpriteRenderer&) {
    GameObject* parent = g.scene().CreateObject("Parent");
    parent->transform().SetPosition({100, 0, 0});
    g.transform().SetParent(&parent->transform(), false);
}

INSTANTIATE_TEST_SUITE_P(
    RenderWays, RenderVisibilityRestedTest,
    ::testing::Values(
        RestedCase{"camera moves onto it", {100, 0, 0}, nullptr, false,
                   [](GameObject&, SpriteRenderer&, Camera& c, const SpriteRef&) { c.transform().SetPosition({100, 0, -10}); },
                   true},
        RestedCase{"camera moves off it", {0, 0, 0}, nullptr, true,
                   [](GameObject&, SpriteRenderer&, Camera& c, const SpriteRef&) { c.transform().SetPosition({-100, 0, -10}); },
                   false},
        RestedCase{"it moves into view", {100, 0, 0}, nullptr, false,
                   [](GameObject& g, SpriteRenderer&, Camera&, const SpriteRef&) { g.transform().SetPosition({0, 0, 0}); },
                   true},
        RestedCase{"it moves out of view", {0, 0, 0}, nullptr, true,
                   [](GameObject& g, SpriteRenderer&, Camera&, const SpriteRef&) { g.transform().SetPosition({0, 60, 0}); },
                   false},
        RestedCase{"its parent brings it into view", {0, 0, 0}, UnderAFarParent, false,
                   [](GameObject& g, SpriteRenderer&, Camera&, const SpriteRef&) {
                       g.transform().parent()->SetPosition({0, 0, 0});
                   },
                   true},
        RestedCase{"it is enabled", {0, 0, 0}, Disable, false,
                   [](GameObject&, SpriteRenderer& r, Camera&, const SpriteRef&) { r.SetEnabled(true); }, true},
        RestedCase{"it is disabled", {0, 0, 0}, nullptr, true,
                   [](GameObject&, SpriteRenderer& r, Camera&, const SpriteRef&) { r.SetEnabled(false); }, false},
        RestedCase{"its object is activated", {0, 0, 0}, Deactivate, false,
                   [](GameObject& g, SpriteRenderer&, Camera&, const SpriteRef&) { g.SetActive(true); }, true},
        RestedCase{"it gets a sprite", {0, 0, 0}, NoSprite, false,
                   [](GameObject&, SpriteRenderer& r, Camera&, const SpriteRef& big) { r.sprite = big; }, true},
        RestedCase{"its sprite is removed", {0, 0, 0}, nullptr, true,
                   [](GameObject&, SpriteRenderer& r, Camera&, const SpriteRef&) { r.sprite = nullptr; }, false},
        // In a cell the view does not reach (x 33.5..34.5 against -8.9..8.9); a larger
        // sprite reaches into it.
        RestedCase{"a larger sprite reaches into view", {34, 0, 0}, nullptr, false,
                   [](GameObject&, SpriteRenderer& r, Camera&, const SpriteRef& big) { r.sprite = big; }, true},
        // Drawn from its left edge at x 33 to 63; flipped it spans 3 to 33.
        RestedCase{"flipping turns it into view", {33, 0, 0}, PivotAtLeftEdge, false,
                   [](GameObject&, SpriteRenderer& r, Camera&, const SpriteRef&) { r.flipX = true; }, true},
        // Its top edge lies on a cell boundary (y 32), the view's bottom edge too: touching
        // counts, though the thing lies wholly in the cell below the view's first.
        RestedCase{"view edge on a cell boundary", {0, 31.5f, 0}, nullptr, false,
                   [](GameObject&, SpriteRenderer&, Camera& c, const SpriteRef&) { c.transform().SetPosition({0, 37, -10}); },
                   true},
        RestedCase{"view just past a cell boundary", {0, 31.4f, 0}, nullptr, false,
                   [](GameObject&, SpriteRenderer&, Camera& c, const SpriteRef&) { c.transform().SetPosition({0, 37, -10}); },
                   false}),
    test::CaseName<RenderVisibilityRestedTest::ParamType>);

TEST_F(RenderVisibilityTest, RestedRendererDestroyedLeavesTheIndex) {
    Thing kept = Make({1, 0, 0});
    Thing gone = Make({0, 0, 0});
    Frames(RendererIndex::kStillAfter + 2);
    ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 2u);
    ASSERT_TRUE(gone.renderer->isVisible());
    scene_->Destroy(*gone.object);
    Frames(1);
    EXPECT_EQ(RenderSystem::Get()->rendererCount(), 1u);
    EXPECT_EQ(RenderSystem::Get()->index().stillCount(), 1u);
    EXPECT_EQ(RenderSystem::Get()->index().griddedCount(), 1u);
    // The view leaving and coming back still reaches the one kept.
    camera_->transform().SetPosition({100, 0, -10});
    Frames(1);
    camera_->transform().SetPosition({0, 0, -10});
    Frames(1);
    EXPECT_EQ(kept.probe->becameVisible, 2);
    EXPECT_EQ(kept.probe->becameInvisible, 1);
}

// Records which object a callback reached, in order.
class OrderProbe : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnBecameVisible() override { log->push_back(gameObject().name + "+"); }
    void OnBecameInvisible() override { log->push_back(gameObject().name + "-"); }
};

TEST_F(RenderVisibilityTest, CallbacksFollowTheListOrderWhetherRestingOrMoving) {
    // Made right to left, so the grid's cells hold them in the reverse of the list's order;
    // the odd ones keep moving.
    std::vector<std::string> log;
    std::vector<GameObject*> things;
    for (int i = 0; i < 6; ++i) {
        Thing t = Make({240.0f - 40.0f * static_cast<float>(i), 0, 0});
        t.object->name = std::to_string(i);
        t.object->AddComponent<OrderProbe>()->log = &log;
        things.push_back(t.object);
    }
    for (int f = 0; f < RendererIndex::kStillAfter + 2; ++f) {
        for (int i = 1; i < 6; i += 2) things[static_cast<std::size_t>(i)]->transform().SetPosition({240.0f - 40.0f * static_cast<float>(i), 0, 0});
        Frames(1);
    }
    ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 3u);
    ASSERT_TRUE(log.empty());
    camera_->orthographicSize = 150; // sees them all
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "1+", "2+", "3+", "4+", "5+"}));
    log.clear();
    camera_->orthographicSize = 5;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1-", "2-", "3-", "4-", "5-"}));
}

TEST_F(RenderVisibilityTest, CallbackChangesReachRestingRenderersLaterInTheSamePass) {
    // As a walk of the whole list would: what a callback moves or shows further down the
    // list is seen in that same pass, what it changes further up only in the next.
    Thing trigger = Make({100, 0, 0});
    Thing moved = Make({0, 300, 0});
    Thing enabled = Make({1, 0, 0});
    enabled.renderer->SetEnabled(false);
    Frames(RendererIndex::kStillAfter + 2);
    ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 3u);
    trigger.probe->onVisible = [&] {
        moved.object->transform().SetPosition({2, 0, 0});
        enabled.renderer->SetEnabled(true);
    };
    camera_->transform().SetPosition({50, 0, -10});
    camera_->orthographicSize = 30; // sees x 0..100 and the trigger
    Frames(1);
    EXPECT_EQ(trigger.probe->becameVisible, 1);
    EXPECT_EQ(moved.probe->becameVisible, 1);
    EXPECT_EQ(enabled.probe->becameVisible, 1);
}

} // namespace
} // namespace lb
