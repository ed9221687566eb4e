// The every-wifi panel in a shipped level: the bonus table, the panel opening only on the
// ground, holding play (no charger pick-up) until a swipe of more than 25 pixels, and its
// open time left out of the level time.
#include "screens/ScreenRun.hpp"

#include "level/EstadistJuego.hpp"
#include "platform/Input.hpp"
#include "platform/StateReport.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "screens/MenuItemCompleted.hpp"

using namespace lb;
using namespace lbtest;

namespace {

// The table pins the bonus to twice the items with a floor of 10. Five items give exactly 10, so
// the floor and the formula meet there, and six is the first count that pays more, with 12.
TEST(MenuItemCompleted, BonusIsTwiceTheItemsAndAtLeastTen) {
    struct Case {
        int items, bonus;
    };
    for (const Case c : {Case{0, 10}, Case{3, 10}, Case{5, 10}, Case{6, 12}, Case{12, 24}, Case{15, 30}})
        EXPECT_EQ(MenuItemCompleted::Bonus(c.items), c.bonus) << c.items;
}

struct ItemsLevel : ScreenRun {
    EstadistJuego& stats() { return *run.Component<EstadistJuego>("CanvasInfo"); }
    MenuItemCompleted& panel() { return *At("CanvasItemCompleted")->GetComponent<MenuItemCompleted>(); }
    bool Open() { return At("CanvasItemCompleted")->GetComponent<Canvas>()->enabled(); }
    // The number still missing is read before the loop, so it stays fixed while the posts raise
    // the collected count. Each post carries 2, the points for one item.
    void CollectAll() {
        const int left = stats().NumItems() - stats().items;
        for (int i = 0; i < left; ++i) run.engine.notifications().Post(nullptr, "IncrementarPuntos", 2);
    }
    // Drags from x 640 out to far, back to end, and releases there. Each phase gets a frame of its
    // own so that the panel sees the drag move; the two frames after the release let it snap back
    // or close.
    void Swipe(float far, float end) {
        Input& in = run.engine.input();
        in.QueuePointer({PointerPhase::Press, {640, 360}, 0});
        run.Frames(1);
        in.QueuePointer({PointerPhase::Move, {640 + far, 360}, 0});
        run.Frames(1);
        in.QueuePointer({PointerPhase::Move, {640 + end, 360}, 0});
        run.Frames(1);
        in.QueuePointer({PointerPhase::Release, {640 + end, 360}, 0});
        run.Frames(2);
    }
};

TEST(MenuItemCompleted, OpensOnTheGroundHoldsPlayAndClosesOnASwipe) {
    ItemsLevel l;
    const double before = l.stats().CalcularTiempo();
    l.CollectAll();
    l.run.Frames(2);
    ASSERT_TRUE(l.Open());
    EXPECT_TRUE(l.lm().reviviendo);
    EXPECT_FALSE(l.run.Component<Canvas>("CanvasInfo")->enabled());
    // 15 items at 2 points give 30, and the bonus for 15 items is another 30.
    EXPECT_EQ(l.stats().puntuacion, 2 * 15 + 30);
    EXPECT_EQ(l.At("CanvasItemCompleted/TxtNumPuntos")->GetComponent<Text>()->text, "+30");
    EXPECT_EQ(l.At("CanvasItemCompleted/TxtItemsRec")->GetComponent<Text>()->text, "15 / 15");

    // The charger laid on the held hero stays where it is.
    GameObject* charger = l.run.scene().Find("Cargadorr");
    charger->transform().SetPosition(l.run.scene().Find("PersonajeBrizno")->transform().position());
    l.run.Frames(300);
    EXPECT_EQ(StateReport::Get("charger"), StateValue("lying"));

    // The drag reaches 60 but is let go at 25, so the offset at release decides, not the furthest
    // point, and exactly 25 is not enough.
    l.Swipe(60, 25);
    EXPECT_TRUE(l.Open()) << "25 pixels snap back";
    EXPECT_EQ(l.At("CanvasItemCompleted")->GetComponent<Canvas>()->renderMode, RenderMode::ScreenSpaceCamera);
    // Let go 40 pixels to the left, past the limit of 25: the direction does not matter, only the
    // distance.
    l.Swipe(-60, -40);
    EXPECT_FALSE(l.Open());
    EXPECT_FALSE(l.lm().reviviendo);
    EXPECT_TRUE(l.run.Component<Canvas>("CanvasInfo")->enabled());
    EXPECT_EQ(l.stats().puntuacion, 60) << "the bonus is given once";
    // Over 5 s with the panel up; only the few frames around it count.
    EXPECT_NEAR(l.stats().CalcularTiempo(), before + 3.0 / 60, 2.0 / 60);
}

TEST(MenuItemCompleted, CollectedInTheAirItOpensOnLanding) {
    ItemsLevel l;
    GameObject& hero = *l.run.scene().Find("PersonajeBrizno");
    hero.transform().SetPosition(hero.transform().position() + Vector3{0, 20, 0});
    l.run.Frames(2);
    l.CollectAll();
    l.run.Frames(10);
    EXPECT_FALSE(l.Open()) << "waits for the ground";
    EXPECT_FALSE(l.lm().reviviendo);
    // Starts at 10 because that many frames have already run since the last item; the loop gives
    // up at 240 frames, 4 s at 60 frames a second.
    int frames = 10;
    for (; frames < 4 * 60 && !l.Open(); ++frames) l.run.Frames(1);
    EXPECT_TRUE(l.Open());
    EXPECT_LE(frames, 4 * 60);
}

} // namespace
