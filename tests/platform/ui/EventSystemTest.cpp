#include "UiFixture.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

using namespace lb;
using namespace lb::test;

namespace {

using Log = std::vector<std::string>;

class UiEventSystem : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        box = MakeBox("Box", canvas, {100, 100, 200, 100});
        rec = Record(box, "box");
        Step();
    }
    GameObject* canvas = nullptr;
    GameObject* box = nullptr;
    EventRecorder* rec = nullptr;
};

TEST_F(UiEventSystem, PressAndReleaseOnTheSameObjectClicks) {
    Tap(150, 150);
    // The mouse enters on its way; it keeps hovering after the release.
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.up", "box.click"}));
    EXPECT_EQ(rec->last.position, (Vector2{150, 150}));
    EXPECT_EQ(rec->last.pointerEnter, box);
}

TEST_F(UiEventSystem, ReleasingElsewhereSendsUpButNoClick) {
    Press(150, 150);
    Step();
    Release(600, 600);
    Step();
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.exit", "box.up"}));
}

TEST_F(UiEventSystem, MouseHoverEntersAndExitsAndAFingerLeavesWhenLifted) {
    Move(150, 150);
    Step();
    Move(160, 150);
    Step();
    Move(600, 600);
    Step();
    EXPECT_EQ(log, (Log{"box.enter", "box.exit"}));

    log.clear();
    Tap(150, 150, /*finger*/ 1);
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.up", "box.click", "box.exit"}));
}

TEST_F(UiEventSystem, EventsBubbleToTheNearestParentThatHandlesThem) {
    // A label over the box: it is what the pointer hits, the box handles the events.
    GameObject* label = scene->CreateObject("Label", &box->transform());
    EnsureRectTransform(*label).Stretch();
    label->AddComponent<Text>();
    Step();
    Tap(150, 150);
    // Enter reaches every object under the pointer; the rest only the box.
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.up", "box.click"}));
    EXPECT_EQ(rec->last.pointerEnter, label);
}

TEST_F(UiEventSystem, ClickFromAChildToItsParentsArea) {
    GameObject* label = MakeBox("Label", box, {0, 0, 50, 50});
    Step();
    Press(110, 110); // on the label
    Release(250, 150); // on the box beside it
    Step();
    EXPECT_EQ(NoHover(), (Log{"box.down", "box.up", "box.click"}));
    (void)label;
}

struct DragCase {
    float dx;
    bool drags;
};
class UiEventSystemDrag : public UiEventSystem, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UiEventSystemDrag, BeginsOnlyPastTheThreshold) {
    const DragCase c = GetParam();
    Press(150, 150);
    Step();
    Move(150 + c.dx, 150);
    Step();
    Release(150 + c.dx, 150);
    Step();
    if (c.drags)
        EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.begindrag", "box.drag", "box.up", "box.click", "box.enddrag"}));
    else
        EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.up", "box.click"}));
}

INSTANTIATE_TEST_SUITE_P(UiDrag, UiEventSystemDrag,
                         ::testing::Values(DragCase{10, false}, DragCase{25, false}, DragCase{26, true},
                                           DragCase{-40, true}));

TEST_F(UiEventSystem, DragEventsCarryPressPositionAndDeltaAndKeepGoingOffTheObject) {
    Press(150, 150);
    Step();
    Move(190, 150);
    Step();
    EXPECT_EQ(rec->last.pressPosition, (Vector2{150, 150}));
    EXPECT_EQ(rec->last.delta, (Vector2{40, 0}));
    EXPECT_TRUE(rec->last.dragging);
    Move(900, 150); // far outside the box: the drag stays with it
    Release(900, 150);
    Step();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "box.up");
    EXPECT_EQ(log.back(), "box.enddrag");
    EXPECT_EQ(rec->last.position, (Vector2{900, 150}));
}

TEST_F(UiEventSystem, ADisabledCanvasTakesNoPointerEvents) {
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Tap(150, 150);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(events().RaycastTop({150, 150}), nullptr);

    canvas->GetComponent<Canvas>()->SetEnabled(true);
    Tap(150, 150);
    EXPECT_EQ(NoHover(), (Log{"box.down", "box.up", "box.click"}));
}

TEST_F(UiEventSystem, TheTopmostElementGetsTheClick) {
    // Same canvas: the later sibling is on top.
    GameObject* later = MakeBox("Later", canvas, {150, 120, 100, 50});
    Record(later, "later");
    // A canvas with a higher sorting order beats both, even though it was made first...
    GameObject* high = MakeCanvas("High", 5);
    Record(MakeBox("HighBox", high, {280, 100, 100, 100}), "high");
    // ...and one with a lower order loses, though made last.
    GameObject* low = MakeCanvas("Low", -5);
    Record(MakeBox("LowBox", low, {0, 0, 1280, 720}), "low");
    Step();

    Tap(200, 140);
    EXPECT_EQ(NoHover(), (Log{"later.down", "later.up", "later.click"}));
    log.clear();
    Tap(290, 150);
    EXPECT_EQ(NoHover(), (Log{"high.down", "high.up", "high.click"}));
    log.clear();
    Tap(120, 180);
    EXPECT_EQ(NoHover(), (Log{"box.down", "box.up", "box.click"}));
    log.clear();
    Tap(800, 600);
    EXPECT_EQ(NoHover(), (Log{"low.down", "low.up", "low.click"}));
}

TEST_F(UiEventSystem, GraphicsThatAreNotRaycastTargetsLetThePointerThrough) {
    GameObject* cover = MakeBox("Cover", canvas, {0, 0, 1280, 720});
    cover->GetComponent<Image>()->raycastTarget = false;
    Record(cover, "cover");
    Step();
    Tap(150, 150);
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.up", "box.click"}));
}

TEST_F(UiEventSystem, APressSelectsTheSelectableItLandsInAndElsewhereClearsIt) {
    auto* button = box->AddComponent<Button>();
    GameObject* other = MakeBox("Other", canvas, {500, 100, 100, 100});
    Step();
    Tap(150, 150);
    EXPECT_EQ(events().currentSelectedGameObject(), box);
    EXPECT_EQ(NoHover().front(), "box.select"); // before the down, so handlers see it

    log.clear();
    Tap(550, 150);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
    EXPECT_EQ(NoHover(), (Log{"box.deselect"}));

    button->interactable = false; // a locked selectable clears the selection too
    events().SetSelectedGameObject(other);
    Tap(150, 150);
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

TEST_F(UiEventSystem, EachFingerIsTrackedOnItsOwn) {
    GameObject* jump = MakeBox("Jump", canvas, {800, 100, 100, 100});
    Record(jump, "jump");
    Step();
    Press(150, 150, 1); // finger 1 holds the box
    Step();
    Move(200, 150, 1); // and drags it
    Tap(850, 150, 2); // finger 2 taps jump meanwhile
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.begindrag", "box.drag", "jump.enter", "jump.down", "jump.up",
                        "jump.click", "jump.exit"}));
    log.clear();
    Release(200, 150, 1);
    Step();
    EXPECT_EQ(log, (Log{"box.up", "box.click", "box.enddrag", "box.exit"}));
}

TEST_F(UiEventSystem, PointersOfASceneGoneStartAsNewInTheNext) {
    // Mid-gesture when the scene goes: the mouse dragging the box, a finger holding it.
    Press(150, 150);
    Press(160, 150, 3);
    Step();
    Move(250, 150);
    Move(170, 150, 3);
    Step();
    EXPECT_TRUE(events().IsPointerOverGameObject(0));
    EXPECT_TRUE(events().IsPointerOverGameObject(3));
    EXPECT_EQ(log, (Log{"box.enter", "box.down", "box.enter", "box.down", "box.begindrag", "box.drag"}));

    scene = &engine.scenes().NewEmptyScene("UiTest2");
    canvas = MakeCanvas("Canvas");
    box = MakeBox("Box", canvas, {100, 100, 200, 100});
    rec = Record(box, "box");
    Step();
    log.clear();
    EXPECT_FALSE(events().IsPointerOverGameObject(0));
    EXPECT_FALSE(events().IsPointerOverGameObject(3));
    // No press survives: releases click nothing; a first move has no delta and no drag.
    Move(150, 150, 3);
    Step();
    EXPECT_EQ(rec->last.delta, (Vector2{0, 0}));
    Release(150, 150, 3);
    Release(150, 150);
    Step();
    Move(400, 150, 5);
    Move(150, 150, 7);
    Step();
    EXPECT_EQ(log, (Log{"box.enter", "box.exit", "box.enter", "box.enter"}))
        << "the finger's move enters and its lift leaves; the mouse, then a new finger, enter";
    EXPECT_FALSE(rec->last.dragging);
    EXPECT_EQ(rec->last.delta, (Vector2{0, 0}));
}

TEST_F(UiEventSystem, ObjectsDestroyedByAHandlerAreSafe) {
    struct Destroyer : Behaviour {
        void OnPointerDown(const PointerEvent&) override { gameObject().scene().Destroy(gameObject()); }
    };
    GameObject* bomb = MakeBox("Bomb", canvas, {500, 100, 100, 100});
    bomb->AddComponent<Destroyer>();
    Step();
    Press(550, 150);
    Step();
    Release(550, 150); // the pressed object is gone by now
    Step();
    EXPECT_EQ(scene->Find("Bomb"), nullptr);
    Tap(150, 150);
    EXPECT_EQ(NoHover(), (Log{"box.down", "box.up", "box.click"}));
}

} // namespace
