#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Presentation.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RendererIndex.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include "platform/render/RenderTestUtil.hpp"

#include "app/RegisterAllComponents.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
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
    // From now on frames are drawn off-screen (as with --screenshot): every renderer's flag
    // is kept then, and the index decides what a pass looks at.
    void DrawFrames() {
        PresentationOptions o;
        o.headless = true;
        o.screenshotPath = shotPath();
        std::string error;
        ASSERT_TRUE(InstallPresentation(engine_, o, error)) << error;
        drawn_ = true;
    }
    void TearDown() override {
        std::string error;
        if (drawn_) ShutdownPresentation(engine_, error);
        std::error_code ec;
        std::filesystem::remove(shotPath(), ec);
    }
    std::string shotPath() const {
        return (std::filesystem::temp_directory_path() /
                ("lastbar-visibility-" + std::to_string(::getpid()) + ".png"))
            .string();
    }
    bool drawn_ = false;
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

// Each case drawn (the index at work) and headless (the thing is watched for its probes).
class RenderVisibilityRestedTest : public RenderVisibilityTest,
                                   public ::testing::WithParamInterface<std::tuple<RestedCase, bool>> {};

TEST_P(RenderVisibilityRestedTest, ChangeShowsInTheSameFrame) {
    const RestedCase& c = std::get<0>(GetParam());
    if (std::get<1>(GetParam())) DrawFrames();
    auto big = std::make_shared<Sprite>();
    big->w = big->h = 900; // 90 x 90 units
    Thing t = Make(c.at);
    if (c.setup) c.setup(*t.object, *t.renderer);
    Frames(RendererIndex::kStillAfter + 2);
    if (drawn_) {
        ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 1u) << "the thing should rest by now";
    }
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
    ::testing::Combine(::testing::Values(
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
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<RenderVisibilityRestedTest::ParamType>& info) {
        std::string name;
        for (const char* ch = std::get<0>(info.param).what; *ch; ++ch)
            name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
        return name + (std::get<1>(info.param) ? "_drawn" : "_headless");
    });

// Drawn (true) or headless (false): each way must give the same callbacks.
class RenderVisibilityModeTest : public RenderVisibilityTest, public ::testing::WithParamInterface<bool> {};

std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "drawn" : "headless"; }

INSTANTIATE_TEST_SUITE_P(RenderWays, RenderVisibilityModeTest, ::testing::Bool(), ModeName);

TEST_P(RenderVisibilityModeTest, RestedRendererDestroyedLeavesTheIndex) {
    if (GetParam()) DrawFrames();
    Thing kept = Make({1, 0, 0});
    Thing gone = Make({0, 0, 0});
    Frames(RendererIndex::kStillAfter + 2);
    if (drawn_) {
        ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 2u);
    }
    ASSERT_TRUE(gone.renderer->isVisible());
    scene_->Destroy(*gone.object);
    Frames(1);
    EXPECT_EQ(RenderSystem::Get()->rendererCount(), 1u);
    EXPECT_EQ(RenderSystem::Get()->watchedCount(), 1u);
    if (drawn_) {
        EXPECT_EQ(RenderSystem::Get()->index().stillCount(), 1u);
        EXPECT_EQ(RenderSystem::Get()->index().griddedCount(), 1u);
    }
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

TEST_P(RenderVisibilityModeTest, CallbacksFollowTheListOrderWhetherRestingOrMoving) {
    if (GetParam()) DrawFrames();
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
    if (drawn_) {
        ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 3u);
    }
    ASSERT_TRUE(log.empty());
    camera_->orthographicSize = 150; // sees them all
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "1+", "2+", "3+", "4+", "5+"}));
    log.clear();
    camera_->orthographicSize = 5;
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "1-", "2-", "3-", "4-", "5-"}));
}

TEST_P(RenderVisibilityModeTest, CallbackChangesReachRestingRenderersLaterInTheSamePass) {
    if (GetParam()) DrawFrames();
    // As a walk of the whole list would: what a callback moves or shows further down the
    // list is seen in that same pass, what it changes further up only in the next.
    Thing trigger = Make({100, 0, 0});
    Thing moved = Make({0, 300, 0});
    Thing enabled = Make({1, 0, 0});
    enabled.renderer->SetEnabled(false);
    Frames(RendererIndex::kStillAfter + 2);
    if (drawn_) {
        ASSERT_EQ(RenderSystem::Get()->index().stillCount(), 3u);
    }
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

// Logs the visibility callbacks its object gets, as "name+" / "name-".
class WatchProbe : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnBecameVisible() override { log->push_back(gameObject().name + "+"); }
    void OnBecameInvisible() override { log->push_back(gameObject().name + "-"); }
};

// A little world for the cases below: things with or without a probe, and the log the
// probes and readings of isVisible() write to.
struct WatchWorld {
    Engine& engine;
    Scene& scene;
    std::vector<std::string> log;
    GameObject* Thing(const char* name, Vector3 at, bool probe) {
        GameObject* g = scene.CreateObject(name);
        g->transform().SetPosition(at);
        auto sprite = std::make_shared<Sprite>();
        sprite->w = sprite->h = 10;
        g->AddComponent<SpriteRenderer>()->sprite = sprite;
        if (probe) Probe(*g);
        return g;
    }
    void Probe(GameObject& g) { g.AddComponent<WatchProbe>()->log = &log; }
    void Unprobe(GameObject& g) { scene.Destroy(*g.GetComponent<WatchProbe>()); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame(1 / 60.0f);
    }
    // Reads the flag into the log, so a case checks it the same way in both modes.
    void Read(GameObject& g) {
        log.push_back(g.name + (g.GetComponent<SpriteRenderer>()->isVisible() ? " seen" : " unseen"));
    }
};

struct WatchCase {
    const char* what;
    void (*run)(WatchWorld&);
    std::vector<std::string> expected;
    // Where headless knowingly differs (cases the game cannot produce): what it gives.
    bool headlessDiffers = false;
    std::vector<std::string> headless = {};
};

// The camera sees x in -8.9..8.9, y in -5..5; things are 1 x 1.
class RenderVisibilityWatchTest : public RenderVisibilityTest,
                                  public ::testing::WithParamInterface<std::tuple<WatchCase, bool>> {};

TEST_P(RenderVisibilityWatchTest, HeadlessGivesWhatEveryFrameDrawnGives) {
    const WatchCase& c = std::get<0>(GetParam());
    if (std::get<1>(GetParam())) DrawFrames();
    WatchWorld w{engine_, *scene_, {}};
    c.run(w);
    EXPECT_EQ(w.log, c.headlessDiffers && !drawn_ ? c.headless : c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    RenderWays, RenderVisibilityWatchTest,
    ::testing::Combine(
        ::testing::Values(
            WatchCase{"probe from the start, moved out and back",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, true);
                          w.Frames(2);
                          a->transform().SetPosition({30, 0, 0});
                          w.Frames(2);
                          w.Read(*a);
                          a->transform().SetPosition({0, 0, 0});
                          w.Frames();
                          w.Read(*a);
                      },
                      {"a+", "a-", "a unseen", "a+", "a seen"}},
            // Half a unit tall: centred 5.5 above the middle it just touches the top edge.
            WatchCase{"moved across the view's edge",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 5.6f, 0}, true);
                          w.Frames();
                          a->transform().SetPosition({0, 5.5f, 0});
                          w.Frames();
                          a->transform().SetPosition({0, 5.51f, 0});
                          w.Frames();
                      },
                      {"a+", "a-"}},
            WatchCase{"renderer disabled and enabled",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, true);
                          w.Frames();
                          a->GetComponent<SpriteRenderer>()->SetEnabled(false);
                          w.Frames(2);
                          a->GetComponent<SpriteRenderer>()->SetEnabled(true);
                          w.Frames();
                      },
                      {"a+", "a-", "a+"}},
            // Unwatched ones are not looked at headless, yet read the same.
            WatchCase{"without a probe the flag still reads true",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, false);
                          GameObject* b = w.Thing("b", {40, 0, 0}, false);
                          w.Frames(2);
                          w.Read(*a);
                          w.Read(*b);
                          b->transform().SetPosition({1, 0, 0});
                          w.Frames();
                          w.Read(*b);
                          b->GetComponent<SpriteRenderer>()->SetEnabled(false);
                          w.Frames();
                          w.Read(*b);
                      },
                      {"a seen", "b unseen", "b seen", "b unseen"}},
            // Added while in view: no callback for what was already so, then the leaving.
            WatchCase{"probe added while in view",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, false);
                          w.Frames(3);
                          w.Probe(*a);
                          w.Frames(2);
                          a->transform().SetPosition({30, 0, 0});
                          w.Frames();
                      },
                      {"a-"}},
            WatchCase{"probe added out of view, then it comes in",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {30, 0, 0}, false);
                          w.Frames(3);
                          w.Probe(*a);
                          w.Frames();
                          a->transform().SetPosition({0, 0, 0});
                          w.Frames();
                      },
                      {"a+"}},
            // The one known difference: headless, the flag of a renderer nobody watched is
            // worked out from its state when the first pass after the probe's arrival runs.
            // Drawn, it was seen in view at the last pass and the new probe hears of the
            // leaving; headless it had left by then, so nothing is heard.
            WatchCase{"probe added, then it leaves before the next pass",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, false);
                          w.Frames(3);
                          w.Probe(*a);
                          a->transform().SetPosition({30, 0, 0});
                          w.Frames();
                          w.Read(*a);
                      },
                      {"a-", "a unseen"}, true, {"a unseen"}},
            WatchCase{"probe removed, then it leaves and returns",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, true);
                          w.Frames();
                          w.Unprobe(*a);
                          w.Frames();
                          a->transform().SetPosition({30, 0, 0});
                          w.Frames();
                          w.Read(*a);
                          a->transform().SetPosition({0, 0, 0});
                          w.Frames();
                          w.Read(*a);
                          w.Probe(*a);
                          w.Frames();
                          a->transform().SetPosition({30, 0, 0});
                          w.Frames();
                      },
                      {"a+", "a unseen", "a seen", "a-"}},
            // Destroying one moves the last renderer into its place in the list: the camera's
            // jumps must still find every watched one, in the list's new order.
            WatchCase{"camera jumps after watched ones moved in the list",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {0, 0, 0}, true);
                          w.Thing("b", {0, 0, 0}, false);
                          w.Thing("c", {60, 0, 0}, true);
                          w.Thing("d", {-60, 0, 0}, true);
                          w.Frames();
                          w.scene.Destroy(*a);
                          w.Frames();
                          Transform& cam = Camera::main()->transform();
                          cam.SetPosition({60, 0, -10});
                          w.Frames();
                          cam.SetPosition({-60, 0, -10});
                          w.Frames();
                          w.Thing("e", {-61, 0, 0}, true);
                          cam.SetPosition({0, 0, -10});
                          w.Frames();
                          cam.SetPosition({-60, 0, -10});
                          w.Frames();
                      },
                      {"a+", "c+", "d+", "c-", "d-", "d+", "e+"}},
            // Only the probed object's renderers are watched, but every probed one is, and in
            // list order.
            WatchCase{"order across watched and unwatched things",
                      [](WatchWorld& w) {
                          GameObject* a = w.Thing("a", {30, 0, 0}, true);
                          GameObject* b = w.Thing("b", {31, 0, 0}, false);
                          GameObject* c = w.Thing("c", {32, 0, 0}, true);
                          w.Frames();
                          Camera::main()->transform().SetPosition({31, 0, -10});
                          w.Frames();
                          w.Read(*b);
                          (void)a;
                          (void)c;
                      },
                      {"a+", "c+", "b seen"}}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<RenderVisibilityWatchTest::ParamType>& info) {
        std::string name;
        for (const char* ch = std::get<0>(info.param).what; *ch; ++ch)
            name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
        return name + (std::get<1>(info.param) ? "_drawn" : "_headless");
    });

TEST_F(RenderVisibilityTest, OnlyObjectsWithAReactingComponentAreWatched) {
    Thing probed = Make({0, 0, 0});
    GameObject* plain = scene_->CreateObject("Plain");
    plain->AddComponent<SpriteRenderer>()->sprite = sprite_;
    Frames();
    EXPECT_EQ(RenderSystem::Get()->watchedCount(), 1u);
    // A component made without its type known declares itself.
    auto made = std::make_unique<VisibilityProbe>();
    made->MarkReactsToVisibility();
    plain->Attach(std::move(made));
    Frames();
    EXPECT_EQ(RenderSystem::Get()->watchedCount(), 2u);
    scene_->Destroy(*probed.object);
    Frames(2);
    EXPECT_EQ(RenderSystem::Get()->watchedCount(), 1u);
}

// The render system trusts the mark to know who reacts; every type content can name must
// carry it exactly when it overrides a callback. Those that do not are called here, and
// must reach the defaults.
TEST(VisibilityReactors, EveryRegisteredTypeIsMarkedExactlyWhenItOverridesTheCallbacks) {
    RegisterAllComponents();
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    std::vector<std::string> reacting;
    for (const std::string& name : registry.Names()) {
        std::unique_ptr<Component> c = registry.Create(name);
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) continue;
        if (b->reactsToVisibility()) {
            reacting.push_back(name);
            continue;
        }
        Behaviour::VisibilityEventUnhandled() = false;
        b->OnBecameVisible();
        EXPECT_TRUE(Behaviour::VisibilityEventUnhandled()) << name << " reacts to OnBecameVisible unmarked";
        Behaviour::VisibilityEventUnhandled() = false;
        b->OnBecameInvisible();
        EXPECT_TRUE(Behaviour::VisibilityEventUnhandled()) << name << " reacts to OnBecameInvisible unmarked";
    }
    std::sort(reacting.begin(), reacting.end());
    EXPECT_EQ(reacting, (std::vector<std::string>{"MenuGameOver", "MenuItemCompleted"}));
    static_assert(Behaviour::kReactsToVisibility<VisibilityProbe>);
    static_assert(!Behaviour::kReactsToVisibility<SpriteRenderer>);
}

} // namespace
} // namespace lb
