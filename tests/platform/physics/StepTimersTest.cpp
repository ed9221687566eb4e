// The physics library's own step timers are switched off in this program: a step's profile
// reads zero however long the step takes. If a new build of the library bound its timers
// inside itself, this is where it would show.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Makes the timed parts of a step slow enough that any working timer would see it.
struct SlowContacts final : b2ContactListener {
    int begun = 0;
    void BeginContact(b2Contact*) override {
        ++begun;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
};

TEST(StepTimers, AStepThatTakesMillisecondsIsProfiledAsZero) {
    b2World world(b2Vec2(0, -10));
    SlowContacts slow;
    world.SetContactListener(&slow);
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape floor;
    floor.SetAsBox(5, 0.5f);
    ground->CreateFixture(&floor, 0);
    b2BodyDef boxDef;
    boxDef.type = b2_dynamicBody;
    boxDef.position.Set(0, 0.99f); // resting on the floor: touching from the first step
    b2Body* box = world.CreateBody(&boxDef);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&shape, 1);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 50, 8, 3);
    const auto took = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(slow.begun, 1);
    ASSERT_GE(took, std::chrono::milliseconds(3)); // the sleep did happen inside a step
    const b2Profile& p = world.GetProfile();
    EXPECT_EQ(p.step, 0.0f);
    EXPECT_EQ(p.collide, 0.0f);
    EXPECT_EQ(p.solve, 0.0f);
    EXPECT_EQ(p.solveTOI, 0.0f);
    // The simulation itself is untouched: the box still rests on the floor.
    EXPECT_NEAR(box->GetPosition().y, 1.0f, 0.02f);
}

} // namespace
