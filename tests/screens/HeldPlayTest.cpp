// Frozen game time holds the hero for real: keys held or pressed while the game is paused
// neither pile up as a push nor fire as a jump when play resumes.
#include "screens/ScreenRun.hpp"

#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>

using namespace lb;
using namespace lbtest;

namespace {

struct Held : ScreenRun {
    GameObject& hero() { return *run.scene().Find("PersonajeBrizno"); }
    float x() { return hero().transform().position().x; }
    float y() { return hero().transform().position().y; }
};

TEST(HeldPlay, ARunningKeyHeldThroughAPauseDoesNotPileUp) {
    Held h;
    h.run.engine.input().QueueKey(Key::D, true);
    h.run.Frames(60); // running at full speed
    float fastest = 0;
    for (int i = 0; i < 10; ++i) {
        const float before = h.x();
        h.run.Frames(1);
        fastest = std::max(fastest, h.x() - before);
    }
    h.Key(Key::Escape); // D stays down through the pause
    h.run.engine.input().QueueKey(Key::D, true);
    h.run.Frames(180);
    const float paused = h.x();
    h.Key(Key::Escape);
    h.run.engine.input().QueueKey(Key::D, true);
    float after = 0;
    for (int i = 0; i < 3; ++i) {
        const float before = h.x();
        h.run.Frames(1);
        after = std::max(after, h.x() - before);
    }
    EXPECT_LT(h.x() - paused, 3 * fastest + 0.05f);
    EXPECT_LE(after, fastest + 0.05f) << "no pent-up push when play resumes";
    EXPECT_GT(h.x(), paused) << "still running: the key is still down";
}

TEST(HeldPlay, AJumpPressedDuringAPauseIsDropped) {
    Held h;
    const float ground = h.y();
    h.Key(Key::Escape);
    h.Key(Key::Space);
    h.run.Frames(30);
    h.Key(Key::Escape);
    h.run.Frames(20);
    EXPECT_NEAR(h.y(), ground, 0.05f) << "no jump on resume";
    // And a key that went up during the pause stops the run after it.
    h.run.engine.input().QueueKey(Key::D, true);
    h.run.Frames(30);
    h.Key(Key::Escape);
    h.run.engine.input().QueueKey(Key::D, false);
    h.run.Frames(5);
    h.Key(Key::Escape);
    const float stopped = h.x();
    h.run.Frames(30);
    EXPECT_NEAR(h.x(), stopped, 0.5f) << "the stick let go with the key";
}

} // namespace
