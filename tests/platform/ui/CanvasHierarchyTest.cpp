// A canvas remembers which canvas is above it; every change of the hierarchy must make it
// look again. Each case asks first (so the old answer is remembered), changes the
// hierarchy, then compares every answer with a fresh walk up the parents.
#include "UiFixture.hpp"
#include "platform/ui/WorldView.hpp"

#include <functional>

namespace lb::test {
namespace {

// The walk starts at the parent, so a canvas is never reported as above itself, and the nearest
// canvas wins: for Leaf this gives Inner, not Top. Objects without a canvas, such as Middle, are
// passed over. Nothing is remembered between calls.
Canvas* FreshAbove(const Canvas& c) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (auto* found = t->gameObject().GetComponent<Canvas>()) return found;
    return nullptr;
}

// Repeats FreshAbove until it finds nothing: Leaf, Inner, Top in the built tree. A canvas with
// none above it is its own root, so the result is never null.
Canvas* FreshRoot(Canvas& c) {
    Canvas* root = &c;
    for (Canvas* a = FreshAbove(c); a; a = FreshAbove(*a)) root = a;
    return root;
}

// The canvas itself must be active and enabled; for the canvases above, the enabled flag alone is
// read. One disabled canvas anywhere up the chain hides all those below it.
bool FreshShown(const Canvas& c) {
    if (!c.isActiveAndEnabled()) return false;
    for (const Canvas* a = FreshAbove(c); a; a = FreshAbove(*a))
        if (!a->enabled()) return false;
    return true;
}

// Top (canvas) > Middle (plain object) > Inner (canvas) > Leaf (canvas); Other (canvas)
// stands apart.
class CanvasHierarchy : public UiFixture {
protected:
    // Middle has no canvas, so Inner finds Top only by walking past it. That lets the cases below
    // change what is above Inner by moving Middle, without touching Inner's own parent.
    CanvasHierarchy() {
        top = MakeCanvas("Top");
        middle = scene->CreateObject("Middle", &top->transform());
        inner = scene->CreateObject("Inner", &middle->transform());
        inner->AddComponent<Canvas>();
        leaf = scene->CreateObject("Leaf", &inner->transform());
        leaf->AddComponent<Canvas>();
        other = MakeCanvas("Other");
    }

    // Collected anew on each call, because the steps add and destroy canvases: a list kept from an
    // earlier step could hold pointers to canvases that are gone.
    std::vector<Canvas*> All() const {
        std::vector<Canvas*> out;
        for (const auto& o : scene->objects())
            if (auto* c = o->GetComponent<Canvas>()) out.push_back(c);
        return out;
    }

    // Compares the canvases' own answers with the fresh walks. Asking also leaves those answers
    // remembered, so each call both checks the last change and sets up the next one.
    void ExpectFresh(const std::string& step) {
        for (Canvas* c : All()) {
            SCOPED_TRACE(step + ": " + c->gameObject().name);
            EXPECT_EQ(c->isRootCanvas(), FreshAbove(*c) == nullptr);
            EXPECT_EQ(c->rootCanvas(), FreshRoot(*c));
            EXPECT_EQ(c->isShown(), FreshShown(*c));
            // A canvas sorts by itself when it is a root or when it asks to; a nested one without
            // the flag does not.
            EXPECT_EQ(c->isSortingCanvas(), c->overrideSorting || FreshAbove(*c) == nullptr);
        }
    }

    GameObject *top = nullptr, *middle = nullptr, *inner = nullptr, *leaf = nullptr, *other = nullptr;
};

// The changes run in order on one tree, and each starts from the state the last one left, so
// moving, adding or removing an entry alters what the later ones test.
TEST_F(CanvasHierarchy, EveryChangeAboveACanvasIsSeen) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"the inner canvas moves under another root",
         [this] { inner->transform().SetParent(&other->transform()); }},
        {"it moves back", [this] { inner->transform().SetParent(&middle->transform()); }},
        {"an ancestor of it leaves the canvas above",
         [this] { middle->transform().SetParent(nullptr); }},
        {"a canvas is added to that plain ancestor",
         [this] { middle->AddComponent<Canvas>(); }},
        {"the ancestor goes back under the top",
         [this] { middle->transform().SetParent(&top->transform()); }},
        {"the ancestor's canvas is destroyed",
         [this] {
             // With its canvas gone Middle is a plain object again, so Inner must find Top once
             // more. The step runs a frame before the answers are compared.
             scene->Destroy(*middle->GetComponent<Canvas>());
             Step();
         }},
        {"the top canvas is destroyed, its object stays",
         [this] {
             // Neither Top nor Middle has a canvas now: Inner becomes a root, and Leaf's root
             // changes from Top to Inner.
             scene->Destroy(*top->GetComponent<Canvas>());
             Step();
         }},
        {"a canvas is added to the top again", [this] { top->AddComponent<Canvas>(); }},
        {"the top canvas is disabled", [this] { top->GetComponent<Canvas>()->SetEnabled(false); }},
        {"the inner canvas is disabled and the top enabled",
         [this] {
             // Two changes with no question in between. Afterwards Top is shown, while Inner and
             // Leaf are not, because Inner is disabled.
             inner->GetComponent<Canvas>()->SetEnabled(false);
             top->GetComponent<Canvas>()->SetEnabled(true);
         }},
        {"the inner canvas sorts on its own",
         [this] { inner->GetComponent<Canvas>()->overrideSorting = true; }},
        {"the whole tree goes under the other root",
         [this] { top->transform().SetParent(&other->transform()); }},
        {"the other root's object is destroyed with the tree",
         [this] {
             // Top, Middle and Inner hang under Other since the step before and go with it. Leaf
             // has to be taken out first to survive; after this entry it is the one object of the
             // fixture that may still be used.
             leaf->transform().SetParent(nullptr);
             scene->Destroy(*other);
             Step();
         }},
    };
    // Without this first round no answer would be remembered yet, and the first change would not
    // test a stale one.
    ExpectFresh("built");
    for (const Change& c : changes) {
        c.apply();
        ExpectFresh(c.what);
    }
    // The leaf survived on its own: a root now.
    ASSERT_EQ(All().size(), 1u);
    EXPECT_TRUE(leaf->GetComponent<Canvas>()->isRootCanvas());
}

TEST_F(CanvasHierarchy, ACameraCanvasPutUnderAnotherStopsFollowingTheCamera) {
    // The provider holds a reference to this local, so moving the view below is enough for the
    // next frame to see it. It also means the provider must be cleared before the test returns.
    WorldView view{{30, 5, -10}, 50};
    SetWorldViewProvider([&view] { return std::optional<WorldView>(view); });
    Canvas* o = other->GetComponent<Canvas>();
    o->renderMode = RenderMode::ScreenSpaceCamera;
    o->planeDistance = 40;
    Step();
    // The canvas sits planeDistance in front of the camera: z is -10 + 40 = 30, with x and y taken
    // from the camera.
    EXPECT_EQ(other->transform().position(), (Vector3{30, 5, 30}));
    // Nested, it is laid out like any child: the camera no longer moves it.
    other->transform().SetParent(&leaf->transform());
    view.cameraPosition = {50, 5, -10};
    Step();
    EXPECT_EQ(other->transform().position(), (Vector3{30, 5, 30}));
    // A root again, it follows the camera at the next step: x goes from 30 to 50.
    other->transform().SetParent(nullptr);
    Step();
    EXPECT_EQ(other->transform().position(), (Vector3{50, 5, 30}));
    SetWorldViewProvider(nullptr);
}

// The presentation's plain-function source and a test's provider replace each other, and
// an empty answer from either falls back to the main camera (here: none, the default view).
TEST(WorldViewSource, ReplacesAndIsReplacedByAProviderAndFallsBack) {
    // Static, because a lambda given as a plain function cannot capture a local.
    static bool answer = true;
    SetWorldViewSource([](WorldView& out) {
        out = WorldView{{1, 2, -10}, 36};
        return answer;
    });
    EXPECT_EQ(CurrentWorldView().cameraPosition, (Vector3{1, 2, -10}));
    EXPECT_EQ(CurrentWorldView().pixelsPerUnit, 36);
    answer = false;
    // The source has still written {1, 2, -10} into its argument, but returning false makes that
    // view count for nothing.
    EXPECT_EQ(CurrentWorldView().cameraPosition, WorldView{}.cameraPosition);
    answer = true;
    SetWorldViewProvider([] { return std::optional<WorldView>(WorldView{{5, 6, -10}, 10}); });
    EXPECT_EQ(CurrentWorldView().cameraPosition, (Vector3{5, 6, -10}));
    // Setting a source drops the provider set just before; otherwise the provider's size of 10
    // would still come back below.
    SetWorldViewSource([](WorldView& out) {
        out = WorldView{{7, 8, -10}, 0}; // no size: not a view
        return true;
    });
    EXPECT_EQ(CurrentWorldView().pixelsPerUnit, WorldView{}.pixelsPerUnit);
    SetWorldViewProvider(nullptr);
    EXPECT_EQ(CurrentWorldView().cameraPosition, WorldView{}.cameraPosition);
}

TEST(HierarchyEpoch, MovesOnEveryChangeOfParentsOrComponentsOnly) {
    Engine engine;
    Scene& scene = engine.scenes().NewEmptyScene("Epoch");
    GameObject* a = scene.CreateObject("A");
    GameObject* b = scene.CreateObject("B");
    // Tests for a difference, not for a step of one, so a change may move the epoch several times.
    // The counter is read from the class, not from a scene or an object.
    const auto moved = [](const std::function<void()>& f) {
        const auto before = GameObject::hierarchyEpoch();
        f();
        return GameObject::hierarchyEpoch() != before;
    };
    EXPECT_TRUE(moved([&] { b->transform().SetParent(&a->transform()); }));
    // Setting the parent an object already has must leave the epoch alone, so remembered answers
    // stay usable.
    EXPECT_FALSE(moved([&] { b->transform().SetParent(&a->transform()); })); // no change
    EXPECT_FALSE(moved([&] { b->transform().SetLocalPosition({1, 2, 3}); }));
    // Switching an object on or off does not move the epoch, so anything that depends on the
    // active state cannot rely on the epoch to learn of it.
    EXPECT_FALSE(moved([&] { b->SetActive(false); }));
    EXPECT_TRUE(moved([&] { b->AddComponent<Canvas>(); }));
    EXPECT_TRUE(moved([&] {
        scene.Destroy(*b->GetComponent<Canvas>());
        scene.FlushDestroyed();
        engine.Frame(1 / 60.0f);
    }));
    EXPECT_TRUE(moved([&] {
        scene.Destroy(*a);
        engine.Frame(1 / 60.0f);
    }));
}

} // namespace
} // namespace lb::test
