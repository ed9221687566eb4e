/*
 * Presses, drags and releases fingers on an on-screen stick and checks the axis values it reports.
 * The axis is the finger's offset from the centre divided by the radius, with up positive although
 * screen y grows downwards. Input also comes from game code and from a queued script axis, so the
 * tests settle which source wins: a finger beats the axis, and otherwise the latest write counts.
 */
#include "UiFixture.hpp"

#include "platform/ui/Joystick.hpp"

using namespace lb;
using namespace lb::test;

namespace {

// A 200x200 background centred at (200, 500): radius 100 pixels.
class UiJoystick : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("CanvasControl");
        GameObject* bg = MakeBox("Joystick", canvas, {100, 400, 200, 200});
        GameObject* knob = scene->CreateObject("Handle", &bg->transform());
        handle = &EnsureRectTransform(*knob);
        // Anchored at the background's centre, so anchoredPosition is the offset from the middle
        // and (0, 0) is rest.
        handle->Place({0.5f, 0.5f}, {0, 0}, {80, 80});
        // A press on the handle must reach the background, which carries the Joystick.
        knob->AddComponent<Image>()->raycastTarget = false;
        stick = bg->AddComponent<Joystick>();
        stick->handle = handle;
        Step();
    }
    RectTransform* handle = nullptr;
    Joystick* stick = nullptr;
};

struct DragCase {
    Vector2 to; // where the finger goes after pressing at the centre
    float horizontal;
    float vertical;
};
class UiJoystickDrag : public UiJoystick, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UiJoystickDrag, AxisIsTheOffsetOverTheRadius) {
    const DragCase c = GetParam();
    Press(200, 500, 1);
    Step();
    Move(c.to.x, c.to.y, 1);
    Step();
    EXPECT_NEAR(stick->Horizontal(), c.horizontal, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), c.vertical, 1e-4f);
    // The handle follows the clamped value, not the finger: at (600, 500) the finger is 400 pixels
    // out, but the handle stops at 100.
    EXPECT_NEAR(handle->anchoredPosition.x, c.horizontal * 100, 1e-3f);
    Release(c.to.x, c.to.y, 1);
    Step();
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(handle->anchoredPosition, (Vector2{0, 0}));
}

// An offset of 15 pixels gives exactly 0.15, so values outside the dead zone are not rescaled. The
// diagonal (100, 100) is about 141.4 long and is cut to length 1, about 0.70711 on each axis.
INSTANTIATE_TEST_SUITE_P(UiJoystickCases, UiJoystickDrag,
                         ::testing::Values(DragCase{{300, 500}, 1, 0},       // the rim
                                           DragCase{{215, 500}, 0.15f, 0},   // below the drag threshold
                                           DragCase{{150, 500}, -0.5f, 0},
                                           DragCase{{600, 500}, 1, 0},       // far outside: clamped
                                           DragCase{{200, 400}, 0, 1},       // up on screen is up
                                           DragCase{{203, 500}, 0, 0},       // inside the dead zone
                                           DragCase{{300, 400}, 0.70711f, 0.70711f})); // clamped to length 1

TEST_F(UiJoystick, APressStartsMovingAtOnceAndOnlyItsOwnFingerDrivesIt) {
    Press(280, 500, 1);
    Step();
    EXPECT_NEAR(stick->Horizontal(), 0.8f, 1e-4f);
    // Finger 2 would give -0.8 here and -0.7 after its move. Its release must not reset the stick
    // either.
    Press(120, 500, 2); // a second finger on the stick does not take it over
    Move(130, 500, 2);
    Step();
    EXPECT_NEAR(stick->Horizontal(), 0.8f, 1e-4f);
    Release(130, 500, 2);
    Step();
    EXPECT_NEAR(stick->Horizontal(), 0.8f, 1e-4f);
    Release(280, 500, 1);
    Step();
    EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(UiJoystick, GameCodeAndTheScriptAxisCanWriteTheInput) {
    stick->SetInput({-1, 0}); // the keyboard's A
    Step();
    EXPECT_EQ(stick->Horizontal(), -1);

    engine.input().QueueAxis(0.5f);
    Step();
    EXPECT_EQ(stick->Horizontal(), 0.5f);
    stick->input = {0, 0}; // a later write wins until the axis changes again
    // Several frames show that an unchanged axis value is not applied again over the later write.
    Step(3);
    EXPECT_EQ(stick->Horizontal(), 0);
    engine.input().QueueAxis(-0.25f);
    Step();
    EXPECT_EQ(stick->Horizontal(), -0.25f);
    // Values from the axis are clamped to the range too.
    engine.input().QueueAxis(7);
    Step();
    EXPECT_EQ(stick->Horizontal(), 1);
}

TEST_F(UiJoystick, AFingerOnTheStickWinsOverTheAxis) {
    Press(250, 500, 1);
    engine.input().QueueAxis(-1);
    Step();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    Release(250, 500, 1);
    Step();
    // The -1 queued during the press is not picked up after the release.
    EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(UiJoystick, HiddenControlsLetGoOfTheStick) {
    Press(280, 500, 1);
    Step();
    // Hides the canvas, not the stick itself; the input is zero at once, without a frame.
    stick->gameObject().transform().parent()->gameObject().SetActive(false);
    EXPECT_EQ(stick->Horizontal(), 0);
}

} // namespace
