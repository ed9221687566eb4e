#include "PhysicsScene.hpp"

using namespace lb;
using namespace lb::test;

namespace {

struct PhysicsContacts : PhysicsScene {
    // A weightless dynamic unit box sliding at a constant speed, with a contact log.
    Rigidbody2D* Mover(const std::string& name, Vector2 at, Vector2 velocity) {
        GameObject& g = Box(name, at, {1, 1})->gameObject();
        Rigidbody2D* rb = Body(&g, RigidbodyType2D::Dynamic, 0);
        rb->SetVelocity(velocity);
        g.AddComponent<ContactLog>();
        return rb;
    }
    static ContactLog* Log(Component* c) { return c->gameObject().GetComponent<ContactLog>(); }
};

TEST_F(PhysicsContacts, TriggerEntersOncePerEntryAndAgainAfterLeaving) {
    BoxCollider2D* zone = Box("zone", {5, 0}, {2, 2}, true);
    auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
    Rigidbody2D* mover = Mover("mover", {0, 0}, {10, 0});

    Steps(50); // 10 units: in at x ~3.5, out at x ~6.5, now at x = 10
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:mover", "exit:mover"}));
    EXPECT_EQ(Log(mover)->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));

    mover->SetVelocity({-10, 0});
    Steps(25); // back inside
    EXPECT_EQ(zoneLog->Count("enter:mover"), 2);
    EXPECT_EQ(zoneLog->Count("exit:mover"), 1);
    mover->SetVelocity({0, 0});
    Steps(30); // resting inside reports nothing more
    EXPECT_EQ(zoneLog->events.size(), 3u);
}

TEST_F(PhysicsContacts, TurningOrReshapingWhileInsideDoesNotEnterAgain) {
    // The body's shapes are rebuilt on a half-turn and on a size change; that is no new entry.
    BoxCollider2D* zone = Box("zone", {0, 0}, {6, 6}, true);
    auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
    Rigidbody2D* mover = Mover("mover", {0, 0}, {0, 0});
    Steps(2);
    ASSERT_EQ(zoneLog->events, std::vector<std::string>{"enter:mover"});

    mover->transform().Rotate({0, 180, 0});
    Steps(3);
    mover->GetComponent<BoxCollider2D>()->SetSize({1.5f, 1.5f});
    Steps(3);
    zone->SetOffset({0.5f, 0});
    Steps(3);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter:mover"});

    mover->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:mover", "exit:mover"}));
}

TEST_F(PhysicsContacts, CollisionEnterCarriesTheIncomingSide) {
    BoxCollider2D* ground = Box("ground", {0, -1}, {20, 2});
    auto* groundLog = ground->gameObject().AddComponent<ContactLog>();
    GameObject* ball = Object("ball", {0, 3});
    ball->AddComponent<CircleCollider2D>()->SetRadius(1);
    Rigidbody2D* rb = Body(ball);
    auto* ballLog = ball->AddComponent<ContactLog>();

    Steps(40);
    ASSERT_EQ(ballLog->events, std::vector<std::string>{"hit:ground"});
    ASSERT_EQ(groundLog->events, std::vector<std::string>{"hit:ball"});
    // Seen by the ball: the ground comes in from below, pushing up; it moved down into it.
    const Collision2D& b = ballLog->last;
    EXPECT_EQ(b.gameObject(), &ground->gameObject());
    EXPECT_EQ(b.otherCollider, ball->GetComponent<CircleCollider2D>());
    EXPECT_EQ(b.rigidbody, nullptr);
    EXPECT_EQ(b.otherRigidbody, rb);
    ASSERT_GE(b.contactCount, 1);
    EXPECT_NEAR(b.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.contacts[0].point.y, 0.0f, 0.2f);
    EXPECT_GT(b.relativeVelocity.y, 10.0f); // the ground's velocity minus the falling ball's
    // Seen by the ground: the ball comes in from above.
    EXPECT_NEAR(groundLog->last.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_LT(groundLog->last.relativeVelocity.y, -10.0f);
    // It rests on the drawn surface.
    EXPECT_NEAR(rb->position().y, 1.0f, 0.1f);

    rb->SetVelocity({0, 50});
    Steps(10);
    EXPECT_EQ(ballLog->events, (std::vector<std::string>{"hit:ground", "left:ground"}));
}

TEST_F(PhysicsContacts, EventsReachTheBodysObjectAsWellAsTheColliders) {
    Box("zone", {0, 0}, {4, 4}, true);
    GameObject* hero = Object("hero", {-10, 0});
    Body(hero, RigidbodyType2D::Dynamic, 0)->SetVelocity({20, 0});
    auto* heroLog = hero->AddComponent<ContactLog>();
    GameObject* feet = Object("feet", {-10, -1}, &hero->transform());
    feet->AddComponent<BoxCollider2D>();
    auto* feetLog = feet->AddComponent<ContactLog>();
    EXPECT_EQ(feet->GetComponent<BoxCollider2D>()->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());

    Steps(25);
    EXPECT_EQ(heroLog->Count("enter:zone"), 1);
    EXPECT_EQ(feetLog->Count("enter:zone"), 1);
}

TEST_F(PhysicsContacts, SlidingAlongAJointedEdgeTouchesItOnce) {
    auto* edge = Object("ground", {0, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-20, 0}, {-10, 0}, {0, 0}, {10, 0}, {20, 0}});
    auto* groundLog = edge->gameObject().AddComponent<ContactLog>();
    Rigidbody2D* slider = Mover("slider", {-15, 0.6f}, {20, 0});
    slider->SetGravityScale(1);
    slider->GetComponent<BoxCollider2D>()->SetFriction(0);
    Steps(75); // 30 units across three joints
    EXPECT_GT(slider->position().x, 5.0f);
    EXPECT_NEAR(slider->position().y, 0.5f, 0.1f); // it stayed on top
    EXPECT_EQ(groundLog->events, std::vector<std::string>{"hit:slider"});
}

TEST_F(PhysicsContacts, CallbacksMayDestroyAndDisableSafely) {
    // Two overlapping triggers; the first one to hear of the intruder destroys it at once,
    // the other disables its own collider: neither may see freed objects.
    struct Destroyer : Behaviour {
        int calls = 0;
        void OnTriggerEnter2D(Collider2D& other) override {
            ++calls;
            other.gameObject().scene().DestroyImmediate(other.gameObject());
        }
    };
    struct Disabler : Behaviour {
        int calls = 0;
        void OnTriggerEnter2D(Collider2D&) override {
            ++calls;
            GetComponent<BoxCollider2D>()->SetEnabled(false);
        }
    };
    auto* d1 = Box("a", {5, 0}, {2, 2}, true)->gameObject().AddComponent<Destroyer>();
    auto* d2 = Box("b", {5, 0}, {2, 2}, true)->gameObject().AddComponent<Destroyer>();
    auto* off = Box("c", {5, 0}, {2, 2}, true)->gameObject().AddComponent<Disabler>();
    Mover("intruder", {0, 0}, {20, 0});
    Mover("second", {-2, 0}, {20, 0});
    Steps(30);
    EXPECT_EQ(scene->Find("intruder"), nullptr);
    EXPECT_EQ(scene->Find("second"), nullptr);
    // Each intruder was destroyed by the first trigger to hear of it.
    EXPECT_EQ(d1->calls + d2->calls, 2);
    EXPECT_LE(off->calls, 1); // a disabled trigger hears of no more entries
}

TEST_F(PhysicsContacts, DeferredDestroyInsideTheCallbackEndsTheContact) {
    struct Collect : Behaviour {
        void OnTriggerEnter2D(Collider2D& other) override {
            other.gameObject().scene().Destroy(other.gameObject());
        }
    };
    BoxCollider2D* zone = Box("zone", {3, 0}, {2, 2}, true);
    zone->gameObject().AddComponent<Collect>();
    auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
    Mover("coin", {0, 0}, {20, 0});
    Steps(20);
    EXPECT_EQ(scene->Find("coin"), nullptr);
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter:coin"}); // no exit from a freed collider
}

TEST_F(PhysicsContacts, LayerMatrixLetsIgnoredLayersPassThrough) {
    const int shots = Layer("Disparos"), enemies = Layer("Enemigos"), ground = Layer("CapaSuelo");
    Box("floor", {0, -1}, {20, 2}, false, ground);
    struct Case {
        int layer;
        bool ignoreWithGround;
        bool restsOnFloor;
    } cases[] = {{enemies, false, true}, {enemies, true, false}, {shots, false, true}};
    for (const Case& c : cases) {
        Physics2D::IgnoreLayerCollision(c.layer, ground, c.ignoreWithGround);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(ground, c.layer), c.ignoreWithGround);
        BoxCollider2D* box = Box("box", {0, 2}, {1, 1}, false, c.layer);
        Rigidbody2D* rb = Body(&box->gameObject());
        Steps(60);
        if (c.restsOnFloor)
            EXPECT_NEAR(rb->position().y, 0.5f, 0.1f) << c.layer;
        else
            EXPECT_LT(rb->position().y, -5.0f) << c.layer;
        scene->DestroyImmediate(box->gameObject());
    }
    // The project matrix: shots pass through shots.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(shots, shots));
}

} // namespace

namespace {

TEST_F(PhysicsContacts, KinematicTriggersMeetStaticAndKinematicColliders) {
    // Box2D itself only pairs shapes when one body is dynamic.
    Box("wall", {5, 0}, {1, 4});        // static, solid
    Box("item", {10, 0}, {1, 1}, true); // static trigger
    Box("beam", {10, 5}, {4, 1});       // static, solid, across the lift's way up
    GameObject* shot = Object("shot", {0, 0});
    shot->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    Body(shot, RigidbodyType2D::Kinematic)->SetVelocity({10, 0});
    auto* shotLog = shot->AddComponent<ContactLog>();
    GameObject* lift = Object("lift", {10, -10});
    lift->AddComponent<BoxCollider2D>(); // solid, kinematic
    Body(lift, RigidbodyType2D::Kinematic)->SetVelocity({0, 10});
    auto* liftLog = lift->AddComponent<ContactLog>();

    // The shot crosses the wall, then the item just as the lift rises through it.
    Steps(100);
    for (const char* e : {"enter:wall", "exit:wall", "enter:item", "exit:item", "enter:lift", "exit:lift"})
        EXPECT_EQ(shotLog->Count(e), 1) << e;
    EXPECT_EQ(shotLog->events.size(), 6u);
    for (const char* e : {"enter:item", "exit:item", "enter:shot", "exit:shot"})
        EXPECT_EQ(liftLog->Count(e), 1) << e;
    // Two solid bodies that are not dynamic neither collide nor report anything.
    EXPECT_EQ(liftLog->events.size(), 4u);
    EXPECT_NEAR(lift->transform().position().y, 10.0f, 1e-3f);
}

} // namespace

namespace {

TEST_F(PhysicsContacts, AStaticTriggerMovedOntoARestingBodyIsNoticed) {
    Box("ground", {0, -1}, {20, 2});
    GameObject* crate = Object("crate", {0, 0.5f});
    crate->AddComponent<BoxCollider2D>();
    Rigidbody2D* rb = Body(crate);
    auto* crateLog = crate->AddComponent<ContactLog>();
    Steps(100);
    ASSERT_FALSE(rb->IsAwake()) << "the crate should have come to rest";

    BoxCollider2D* zone = Box("zone", {10, 5}, {2, 2}, true);
    zone->transform().SetPosition({0, 0.5f, 0});
    Steps(2);
    EXPECT_EQ(crateLog->Count("enter:zone"), 1);
    Steps(100); // asleep again, still inside
    zone->transform().SetPosition({10, 5, 0});
    Steps(2);
    EXPECT_EQ(crateLog->Count("exit:zone"), 1);
}

TEST_F(PhysicsContacts, AColliderSwitchedOnOverARestingBodyTouchesIt) {
    // A switching hazard comes on around a body that has gone to sleep on the ground.
    Box("ground", {0, -1}, {20, 2});
    GameObject* crate = Object("crate", {0, 0.5f});
    crate->AddComponent<BoxCollider2D>();
    Rigidbody2D* rb = Body(crate);
    auto* crateLog = crate->AddComponent<ContactLog>();
    BoxCollider2D* zone = Box("zone", {0, 1}, {2, 4}, true);
    zone->SetEnabled(false);
    Steps(100);
    ASSERT_FALSE(rb->IsAwake()) << "the crate should have come to rest";

    zone->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(crateLog->Count("enter:zone"), 1);
    zone->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(crateLog->Count("exit:zone"), 1);
}

} // namespace
