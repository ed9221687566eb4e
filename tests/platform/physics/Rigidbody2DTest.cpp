#include "PhysicsScene.hpp"

using namespace lb;
using namespace lb::test;

namespace {

using PhysicsBody = PhysicsScene;

TEST_F(PhysicsBody, ForcesAndImpulsesIntegrateToTheExpectedVelocity) {
    struct Case {
        float mass;
        Vector2 force;
        ForceMode2D mode;
        int steps;
        Vector2 expected; // F/m * t for forces, I/m for one impulse
    } cases[] = {
        {1, {10, 0}, ForceMode2D::Force, 50, {10, 0}},
        {2, {0, 30}, ForceMode2D::Force, 25, {0, 7.5f}},
        {0.5f, {-4, 2}, ForceMode2D::Force, 10, {-1.6f, 0.8f}},
        {4, {20, -8}, ForceMode2D::Impulse, 1, {5, -2}},
    };
    struct Pusher : Behaviour {
        Rigidbody2D* rb = nullptr;
        Vector2 force;
        ForceMode2D mode = ForceMode2D::Force;
        int left = 0;
        void FixedUpdate() override {
            if (left-- > 0) rb->AddForce(force, mode);
        }
    };
    for (const Case& c : cases) {
        GameObject* g = &Box("puck", {0, 0}, {1, 1})->gameObject();
        Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 0);
        rb->SetMass(c.mass);
        auto* p = g->AddComponent<Pusher>();
        p->rb = rb;
        p->force = c.force;
        p->mode = c.mode;
        p->left = c.mode == ForceMode2D::Impulse ? 1 : c.steps;
        Steps(c.steps);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-3f) << "mass " << c.mass;
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-3f) << "mass " << c.mass;
        scene->DestroyImmediate(*g);
    }
}

TEST_F(PhysicsBody, GravityScalesAndTheProjectGravityApplies) {
    const Vector2 g = Physics2D::gravity();
    EXPECT_LT(g.y, -100.0f); // game units: a 100-unit/s jump must come back down
    GameObject* a = Object("falls", {0, 0});
    Rigidbody2D* falls = Body(a);
    GameObject* b = Object("floats", {10, 0});
    Rigidbody2D* floats = Body(b, RigidbodyType2D::Dynamic, 0);
    GameObject* c = Object("half", {20, 0});
    Rigidbody2D* half = Body(c, RigidbodyType2D::Dynamic, 0.5f);
    Steps(25); // 0.5 s
    EXPECT_NEAR(falls->velocity().y, g.y * 0.5f, 1e-2f);
    EXPECT_NEAR(half->velocity().y, g.y * 0.25f, 1e-2f);
    EXPECT_EQ(floats->velocity().y, 0.0f);
    EXPECT_EQ(b->transform().position().y, 0.0f);
    // The transform shows where the body is.
    EXPECT_NEAR(a->transform().position().y, falls->position().y, 1e-4f);
    EXPECT_LT(a->transform().position().y, -10.0f);
}

TEST_F(PhysicsBody, FastGameSpeedsAreNotCapped) {
    // Falls of several hundred units per second must survive the simulation's per-step cap.
    GameObject* g = Object("rock", {0, 0});
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 0);
    rb->SetVelocity({0, -600});
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, -600.0f, 1e-2f);
    EXPECT_NEAR(g->transform().position().y, -120.0f, 1e-2f);
}

TEST_F(PhysicsBody, KinematicBodyCarriesItsChildren) {
    GameObject* platform = Object("platform", {0, 0});
    platform->AddComponent<BoxCollider2D>()->SetSize({6, 1});
    Rigidbody2D* rb = Body(platform, RigidbodyType2D::Kinematic);
    rb->SetVelocity({10, 0});
    GameObject* marker = Object("marker", {2, 3}, &platform->transform());
    GameObject* spike = Object("spike", {-2, 1}, &platform->transform());
    spike->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    EXPECT_EQ(spike->GetComponent<BoxCollider2D>()->attachedRigidbody(), rb);

    Steps(50); // 1 s at 10 units/s, no gravity on kinematic bodies
    EXPECT_NEAR(platform->transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(platform->transform().position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(marker->transform().position().x, 12.0f, 1e-3f);
    EXPECT_NEAR(marker->transform().position().y, 3.0f, 1e-3f);
    // The child's collider moved with the body.
    EXPECT_FALSE(Physics2D::OverlapPoint(Vector2{-2, 1}));
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{8, 1}));
}

TEST_F(PhysicsBody, ObjectsMovedByHandAreFollowed) {
    // A collider without a body, and bodies of every kind, moved through their transforms.
    BoxCollider2D* wall = Box("wall", {0, 0}, {2, 2});
    GameObject* k = Object("kin", {0, 10});
    k->AddComponent<BoxCollider2D>();
    Rigidbody2D* kin = Body(k, RigidbodyType2D::Kinematic);
    GameObject* d = Object("dyn", {0, 20});
    d->AddComponent<BoxCollider2D>();
    Rigidbody2D* dyn = Body(d, RigidbodyType2D::Dynamic, 0);

    wall->transform().SetPosition({30, 0, 0});
    k->transform().SetPosition({30, 10, 0});
    d->transform().SetPosition({30, 20, 5});
    Steps(1);
    EXPECT_FALSE(Physics2D::OverlapPoint(Vector2{0, 0}));
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{30, 0}));
    EXPECT_NEAR(kin->position().x, 30.0f, 1e-4f);
    EXPECT_NEAR(dyn->position().x, 30.0f, 1e-4f);
    EXPECT_EQ(d->transform().position().z, 5.0f); // depth is the game's, not the body's
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{30, 20}));

    // Contacts follow too: a box dropped where the wall now is lands on it.
    GameObject* drop = Object("drop", {30, 3});
    drop->AddComponent<BoxCollider2D>();
    Rigidbody2D* dropRb = Body(drop);
    Steps(50);
    EXPECT_NEAR(dropRb->position().y, 1.5f, 0.1f);
}

TEST_F(PhysicsBody, WritingBackKeepsTheFacingAndTakesTheSpin) {
    GameObject* g = Object("wheel", {0, 0});
    g->AddComponent<CircleCollider2D>();
    g->transform().Rotate({0, 180, 0}); // faces -x
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 0);
    rb->SetAngularVelocity(90);
    rb->SetAngularDrag(0);
    Steps(25); // half a second: 45 degrees
    EXPECT_TRUE(g->transform().FacesLeft());
    const Vector3 up = g->transform().up();
    EXPECT_NEAR(g->transform().rotation().ZAngle(), 45.0f, 0.05f);
    EXPECT_NEAR(up.x, -std::sin(45 * kDeg2Rad), 1e-3f);
    // Still turned about the vertical axis: forward keeps pointing to -z.
    const Vector3 fwd = g->transform().rotation() * Vector3{0, 0, 1};
    EXPECT_NEAR(fwd.z, -1.0f, 1e-3f);
}

TEST_F(PhysicsBody, RiderParentedToAPlatformMovedByHandRidesAlong) {
    // The moving platform of the levels: moved by its transform each step, the hero (a
    // dynamic body) made its child while standing on it.
    struct Shuttle : Behaviour {
        void FixedUpdate() override { transform().Translate({0.2f, 0, 0}); }
    };
    GameObject* platform = Object("platform", {0, 0});
    platform->AddComponent<BoxCollider2D>()->SetSize({10, 1});
    GameObject* hero = Object("hero", {0, 1.0f});
    hero->AddComponent<BoxCollider2D>();
    Rigidbody2D* rb = Body(hero);
    Steps(20); // settle on the platform
    hero->transform().SetParent(&platform->transform());
    platform->AddComponent<Shuttle>();
    Steps(25); // 5 units
    EXPECT_NEAR(platform->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(hero->transform().position().x, 5.0f, 0.05f);
    EXPECT_NEAR(rb->position().x, 5.0f, 0.05f);
    EXPECT_NEAR(rb->position().y, 1.0f, 0.1f); // still standing on it
    // Off the platform it is free again.
    hero->transform().SetParent(nullptr);
    Steps(25);
    EXPECT_NEAR(rb->position().x, 5.0f, 0.05f);
}

TEST_F(PhysicsBody, ColliderTakenUnderABodyBecomesPartOfIt) {
    // The charger: a lying trigger picked up by the hero rides on the hero's body.
    BoxCollider2D* charger = Box("charger", {20, 0}, {1, 1}, true);
    GameObject* hero = Object("hero", {0, 0});
    Rigidbody2D* rb = Body(hero, RigidbodyType2D::Dynamic, 0);
    EXPECT_EQ(charger->attachedRigidbody(), nullptr);
    charger->transform().SetParent(&hero->transform(), false);
    charger->transform().SetLocalPosition({0.8f, 0, 0});
    Steps(1);
    EXPECT_EQ(charger->attachedRigidbody(), rb);
    rb->SetVelocity({10, 0});
    Steps(50);
    EXPECT_TRUE(charger->OverlapPoint({10.8f, 0}));
    // Dropped again, it gets a static body of its own where it is.
    charger->transform().SetParent(nullptr);
    rb->SetVelocity({0, 0});
    Steps(1);
    EXPECT_EQ(charger->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPoint(charger->transform().position().xy()));
}

TEST_F(PhysicsBody, DisablingTheBodyHandsItsCollidersOn) {
    GameObject* g = Object("crate", {0, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Dynamic, 0);
    rb->SetVelocity({5, 0});
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    Steps(10);
    EXPECT_EQ(g->transform().position().x, 0.0f); // no body: nothing moves it
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{0, 0}));
    rb->SetEnabled(true);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(10);
    EXPECT_NEAR(g->transform().position().x, 1.0f, 1e-3f); // the velocity was kept

    rb->SetSimulated(false);
    Steps(10);
    EXPECT_NEAR(g->transform().position().x, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics2D::OverlapPoint(Vector2{1, 0}));
}

TEST_F(PhysicsBody, MovePositionSweepsAKinematicBodyExactlyThere) {
    GameObject* g = Object("lift", {0, 0});
    g->AddComponent<BoxCollider2D>();
    Rigidbody2D* rb = Body(g, RigidbodyType2D::Kinematic);
    rb->SetVelocity({1, 0});
    rb->MovePosition({3, 4});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(g->transform().position().y, 4.0f, 1e-5f);
}

} // namespace
