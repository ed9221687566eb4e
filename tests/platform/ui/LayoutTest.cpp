/*
 * Checks where UI rectangles end up on screen, first for anchors, pivots and scale inside a
 * parent, then for whole canvases. Rectangles are computed when asked for, so the layout tests
 * need no frame. A camera canvas is different: its transform is moved in front of the camera
 * during a frame, so those tests step after changing the view or the mode.
 */
#include "UiFixture.hpp"

#include "platform/ui/WorldView.hpp"

using namespace lb;
using namespace lb::test;

namespace {

// The size is added to the span between the anchors, and the pivot is the point of the child that
// sits at the anchored position. For the stretched case the span is 400x200, so (-20, -10) gives
// 380x190; centred on (300, 200), that starts at (110, 105).
struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector3 scale;
    ScreenRect expected; // inside a parent at (100, 100) of 400x200
};
class UiLayoutRect : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(UiLayoutRect, PlacesTheRectInsideItsParent) {
    const RectCase c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* parent = MakeBox("Parent", canvas, {100, 100, 400, 200});
    GameObject* child = scene->CreateObject("Child", &parent->transform());
    auto& rt = EnsureRectTransform(*child);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    // Scale belongs to the transform and grows the rect about its pivot: 100x50 doubled around
    // (300, 200) becomes 200x100 at (200, 150).
    child->transform().SetLocalScale(c.scale);
    EXPECT_EQ(rt.screenRect(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    UiLayoutCases, UiLayoutRect,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1, 1, 1}, {250, 175, 100, 50}},
        RectCase{"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, {1, 1, 1}, {110, 120, 30, 40}},
        RectCase{"bottom-right, pivot there", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 20}, {1, 1, 1}, {445, 275, 50, 20}},
        RectCase{"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {1, 1, 1}, {110, 105, 380, 190}},
        RectCase{"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 1, 1}, {100, 100, 200, 200}},
        RectCase{"scaled about the pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {2, 2, 1}, {200, 150, 200, 100}}));

class UiLayout : public UiFixture {};

TEST_F(UiLayout, AnObjectWithoutRectFillsItsParentAndAScalerScalesTheCanvas) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeBox("Box", canvas, {100, 50, 200, 100});
    GameObject* plain = scene->CreateObject("Plain", &box->transform());
    EXPECT_EQ(ScreenRectOf(*plain), (ScreenRect{100, 50, 200, 100}));
    EXPECT_EQ(ScreenRectOf(*canvas), (ScreenRect{0, 0, 1280, 720}));

    // ScreenRectOf stays in screen pixels, so the box doubles in position and size. LayoutRectOf
    // gives the canvas's own units: 1280x720 over 2 is 640x360.
    canvas->AddComponent<CanvasScaler>()->scaleFactor = 2;
    EXPECT_EQ(ScreenRectOf(*box), (ScreenRect{200, 100, 400, 200}));
    EXPECT_EQ(LayoutRectOf(*canvas), (ScreenRect{0, 0, 640, 360}));
}

class UiCanvasModes : public UiFixture {
protected:
    void SetUp() override {
        // The provider returns the current view on each call, so a test can move the camera by
        // changing the member.
        SetWorldViewProvider([this] { return std::optional<WorldView>(view); });
        panel = MakeCanvas("CanvasItemCompleted");
        canvas = panel->GetComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->planeDistance = 40;
        box = MakeBox("Box", panel, {600, 300, 80, 40});
        Step();
    }
    // The provider is global and holds a pointer to this fixture, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override { SetWorldViewProvider(nullptr); }
    WorldView view{{30, 5, -10}, 50};
    GameObject* panel = nullptr;
    Canvas* canvas = nullptr;
    GameObject* box = nullptr;
};

TEST_F(UiCanvasModes, ACameraCanvasStaysInFrontOfTheCamera) {
    // The z is the camera's -10 plus the plane distance of 40.
    EXPECT_EQ(panel->transform().position(), (Vector3{30, 5, 30}));
    view.cameraPosition = {42, 7, -10};
    Step();
    EXPECT_EQ(panel->transform().position(), (Vector3{42, 7, 30}));
    EXPECT_EQ(ScreenRectOf(*box), (ScreenRect{600, 300, 80, 40})); // screen layout ignores the transform
}

TEST_F(UiCanvasModes, SwitchedToWorldSpaceItStaysPutThenMovesWithItsTransform) {
    canvas->renderMode = RenderMode::WorldSpace;
    // Changing the mode alone must not make the panel jump.
    EXPECT_EQ(ScreenRectOf(*box), (ScreenRect{600, 300, 80, 40}));
    // One world unit to the right is 50 pixels in this view.
    panel->transform().Translate({1, 0, 0});
    Step();
    EXPECT_EQ(ScreenRectOf(*box), (ScreenRect{650, 300, 80, 40}));
    EXPECT_EQ(events().RaycastTop({660, 310}), box);
    // This point was inside the box before the move, so hit testing has to follow the new rect.
    EXPECT_EQ(events().RaycastTop({610, 310}), nullptr);
    // Back to the camera mode: in front of the camera again, in its place.
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    Step();
    EXPECT_EQ(ScreenRectOf(*box), (ScreenRect{600, 300, 80, 40}));
    EXPECT_EQ(panel->transform().position(), (Vector3{30, 5, 30}));
}

TEST_F(UiCanvasModes, ADisabledCameraCanvasIsNotMoved) {
    canvas->SetEnabled(false);
    // With the canvas enabled, the next frame would put the panel back in front of the camera.
    panel->transform().SetPosition({-100, 0, 0});
    Step();
    EXPECT_EQ(panel->transform().position(), (Vector3{-100, 0, 0}));
}

} // namespace
