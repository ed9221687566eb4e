// One-way colliders (girders): jumped up through, stood on, walked off, never tunnelled by a
// fast fall, and seen by casts only from above or from the side.
#include "PhysicsScene.hpp"

#include <cmath>

using namespace lb;
using namespace lb::test;

namespace {

class OneWay : public PhysicsScene {
protected:
    static constexpr float kFeet = 2.875f; // the pivot's height over the soles

    void SetUp() override {
        Physics2D::SetGravity({0, -200});
        Box("floor", {0, -1}, {200, 2}); // top at 0
    }
    BoxCollider2D* Girder(Vector2 center, Vector2 size, bool oneWay = true) {
        BoxCollider2D* g = Box("girder", center, size);
        g->SetOneWay(oneWay);
        return g;
    }
    // Built like the hero: a body box, round feet, a round head, no turning.
    Rigidbody2D* Hero(Vector2 soles) {
        GameObject* g = Object("hero", {soles.x, soles.y + kFeet});
        Rigidbody2D* rb = Body(g);
        rb->SetMass(5);
        rb->SetFreezeRotation(true);
        auto* body = g->AddComponent<BoxCollider2D>();
        body->SetSize({0.9f, 3.9f});
        body->SetOffset({0, -0.475f});
        body->SetFriction(0);
        for (auto [r, y] : {std::pair{0.45f, -2.425f}, std::pair{0.9f, 2.4f}}) {
            auto* c = g->AddComponent<CircleCollider2D>();
            c->SetRadius(r);
            c->SetOffset({0, y});
            c->SetFriction(0);
        }
        log = g->AddComponent<ContactLog>();
        return rb;
    }
    float Soles(const Rigidbody2D* rb) const { return rb->transform().position().y - kFeet; }
    // Frames of `dt` for `seconds` of game time; returns the highest the soles got.
    float Run(Rigidbody2D* rb, float seconds, float dt = 0.02f) {
        float highest = Soles(rb);
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) {
            engine.Frame(dt);
            highest = std::max(highest, Soles(rb));
        }
        return highest;
    }

    ContactLog* log = nullptr;
};

// Frame lengths of a slow phone, a 60 Hz screen and a fast monitor: the physics steps the
// same, but what a frame sees between steps differs.
class OneWayAtFrameRate : public OneWay, public ::testing::WithParamInterface<float> {};

TEST_P(OneWayAtFrameRate, AJumpFromBelowPassesUpThroughLandsOnTopAndStays) {
    Girder({0, 9}, {8, 2}); // underside 8, top 10
    Rigidbody2D* hero = Hero({0, 0});
    Run(hero, 0.5f, GetParam());
    ASSERT_NEAR(Soles(hero), 0, 0.1f) << "settled on the floor";
    log->events.clear();

    hero->SetVelocity({0, 100}); // rises 25 units: the head meets the underside on the way
    const float highest = Run(hero, 2, GetParam());
    EXPECT_GT(highest, 20) << "the underside did not stop the head";
    EXPECT_NEAR(Soles(hero), 10, 0.1f) << "came down on the top";
    EXPECT_NEAR(hero->velocity().y, 0, 0.5f);
    // Passing through is no collision; the landing is one.
    EXPECT_EQ(log->events, (std::vector<std::string>{"left:floor", "hit:girder"}));
    EXPECT_GT(log->last.contacts[0].normal.y, 0.9f) << "the landing pushes up";

    Run(hero, 10, GetParam()); // long enough to fall asleep on it and be woken by nothing
    EXPECT_NEAR(Soles(hero), 10, 0.1f) << "stays on it";
    hero->SetVelocity({0, -1}); // a nudge down wakes it: still stood on
    Run(hero, 1, GetParam());
    EXPECT_NEAR(Soles(hero), 10, 0.1f);
    EXPECT_EQ(log->Count("left:girder"), 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, OneWayAtFrameRate, ::testing::Values(1.0f / 20, 1.0f / 60, 1.0f / 144));

TEST_F(OneWay, ASolidBoxStopsTheSameJumpWhereAOneWayOneLetsItThrough) {
    for (bool oneWay : {false, true}) {
        SCOPED_TRACE(oneWay ? "one-way" : "solid");
        BoxCollider2D* girder = Girder({0, 9}, {8, 2}, oneWay);
        Rigidbody2D* hero = Hero({0, 0});
        Run(hero, 0.3f);
        hero->SetVelocity({0, 100});
        const float highest = Run(hero, 2);
        if (oneWay) {
            EXPECT_NEAR(Soles(hero), 10, 0.1f);
        } else {
            EXPECT_LT(highest, 8 - 6) << "the head bumps the underside";
            EXPECT_NEAR(Soles(hero), 0, 0.1f);
        }
        scene->DestroyImmediate(girder->gameObject());
        scene->DestroyImmediate(hero->gameObject());
        Steps(1);
    }
}

TEST_F(OneWay, WalkingOffTheEndFallsToTheFloorBelow) {
    Girder({0, 9}, {8, 2}); // ends at x = +-4
    Rigidbody2D* hero = Hero({2, 10.5f});
    Run(hero, 0.5f);
    ASSERT_NEAR(Soles(hero), 10, 0.1f);
    for (int i = 0; i < 100 && hero->transform().position().x < 8; ++i) {
        hero->SetVelocity({10, hero->velocity().y});
        Steps(1);
    }
    hero->SetVelocity({0, hero->velocity().y});
    Run(hero, 1.5f);
    EXPECT_GT(hero->transform().position().x, 5);
    EXPECT_NEAR(Soles(hero), 0, 0.1f);
    EXPECT_EQ(log->Count("left:girder"), 1);
    EXPECT_EQ(log->Count("hit:floor"), 1);
}

TEST_F(OneWay, AFastFallLandsOnAThinGirderWithoutTunnelling) {
    // Up to Box2D's limit of 2 m (20 units) a step: far more than the girder is thick.
    for (float speed : {50.0f, 300.0f, 990.0f}) {
        SCOPED_TRACE(speed);
        BoxCollider2D* girder = Girder({0, 9.625f}, {8, 0.75f}); // top at 10
        Rigidbody2D* hero = Hero({0, 60});
        hero->SetGravityScale(0);
        hero->SetVelocity({0, -speed});
        Run(hero, 60 / speed + 0.2f);
        hero->SetGravityScale(1);
        Run(hero, 0.5f);
        EXPECT_NEAR(Soles(hero), 10, 0.1f);
        EXPECT_EQ(log->Count("hit:girder"), 1);
        scene->DestroyImmediate(girder->gameObject());
        scene->DestroyImmediate(hero->gameObject());
        Steps(1);
    }
}

TEST_F(OneWay, AShapeThatFirstTouchesItBelowTheTopPassesThrough) {
    Girder({0, 9}, {8, 2});
    // A crate dropped from inside the girder falls through to the floor...
    GameObject* crate = Object("crate", {0, 9.5f});
    Rigidbody2D* rb = Body(crate);
    crate->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    Steps(60);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.1f);
    // ...and a hero walking along the floor into a girder lying on it walks through it.
    Girder({20, 1}, {4, 2}); // top at 2, over the soles
    Rigidbody2D* hero = Hero({15, 0});
    for (int i = 0; i < 60; ++i) {
        hero->SetVelocity({10, hero->velocity().y});
        Steps(1);
    }
    EXPECT_GT(hero->transform().position().x, 24);
    EXPECT_NEAR(Soles(hero), 0, 0.1f);
    EXPECT_EQ(log->Count("hit:girder"), 0);
    (void)rb;
}

TEST_F(OneWay, AHeadThatJustClearsTheTopDoesNotHangTheBodyOnIt) {
    // The top of a jump that barely gets the head through: the head's underside a hair
    // under the top (where feet would stand), the soles far below. The body falls.
    Girder({0, 9}, {8, 2});
    Rigidbody2D* hero = Hero({0, 9.95f - 1.5f - kFeet});
    Run(hero, 1);
    EXPECT_NEAR(Soles(hero), 0, 0.1f);
    EXPECT_EQ(log->Count("hit:girder"), 0);
}

TEST_F(OneWay, ABodyOnAOneWayLiftRidesItUpAndDown) {
    GameObject* lift = Object("lift", {0, 9});
    Rigidbody2D* liftBody = Body(lift, RigidbodyType2D::Kinematic, 0);
    auto* top = lift->AddComponent<BoxCollider2D>();
    top->SetSize({8, 2});
    top->SetOneWay(true);
    Rigidbody2D* hero = Hero({0, 10.5f});
    Run(hero, 0.5f);
    ASSERT_NEAR(Soles(hero), 10, 0.1f);
    for (float v : {20.0f, -20.0f, 20.0f}) {
        for (int i = 0; i < 25; ++i) {
            liftBody->MovePosition(liftBody->position() + Vector2{0, v * 0.02f});
            Steps(1);
        }
        EXPECT_NEAR(Soles(hero), lift->transform().position().y + 1, 0.15f) << v;
    }
}

TEST_F(OneWay, SwitchingItOnUnderABodyStandingOnTopChangesNothing) {
    BoxCollider2D* girder = Girder({0, 9}, {8, 2}, false);
    Rigidbody2D* hero = Hero({0, 10.5f});
    Run(hero, 0.5f);
    log->events.clear();
    girder->SetOneWay(true);
    Run(hero, 1);
    EXPECT_NEAR(Soles(hero), 10, 0.1f);
    EXPECT_TRUE(log->events.empty()) << log->events.front();
    // Switched off again, a girder the hero stands in is solid to him at once.
    girder->SetOneWay(false);
    EXPECT_FALSE(girder->oneWay());
}

TEST_F(OneWay, CastsSeeItFromAboveAndFromTheSideButNotFromBelow) {
    Girder({0, 9}, {8, 2});             // 8..10
    Box("ceiling", {0, 20}, {8, 2});    // 19..21, solid
    struct Case {
        const char* what;
        Vector2 from, to;
        const char* expected;
        float y; // where it hits
    } cases[] = {
        {"down onto the top", {0, 15}, {0, 0}, "girder", 10},
        {"down from inside", {0, 9.5f}, {0, 0}, "girder", 9.5f},
        {"sideways under the soles of one standing on it", {-1, 9.9f}, {1, 9.9f}, "girder", 9.9f},
        {"sideways from outside", {-10, 9}, {10, 9}, "girder", 9},
        {"up from below", {0, 5}, {0, 25}, "ceiling", 19},
        {"up from inside", {0, 9}, {0, 25}, "ceiling", 19},
        {"slanting up through it", {-5, 7}, {1, 19.5f}, "ceiling", 19},
        {"down beside it", {5, 15}, {5, 5}, nullptr, 0},
    };
    for (const Case& c : cases) {
        const RaycastHit2D hit = Physics2D::Linecast(c.from, c.to);
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit.collider->name(), c.expected) << c.what;
        EXPECT_NEAR(hit.point.y, c.y, 1e-3f) << c.what;
    }
    EXPECT_EQ(Physics2D::Raycast({0, 15}, {0, -1}, 10).collider->name(), "girder");
    EXPECT_EQ(Physics2D::Raycast({0, 5}, {0, 1}, 20).collider->name(), "ceiling");
    // Overlaps have no direction: they see it.
    ASSERT_NE(Physics2D::OverlapPoint({0, 9}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 9})->name(), "girder");
    EXPECT_NE(Physics2D::OverlapCircle(Vector2{0, 10.3f}, 0.5f), nullptr);
}

} // namespace
