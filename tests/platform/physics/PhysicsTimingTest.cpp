// What the benchmarks' physics timing counts: each fixed step once, each query once, and the
// contact callbacks into game code outside the step (their own queries count on their own).
#include "PhysicsScene.hpp"

#include "platform/physics/PhysicsTiming.hpp"

using namespace lb;
using namespace lb::test;

namespace {

// Casts a line every frame, and probes a point whenever something enters its trigger.
struct Prober : Behaviour {
    int casts = 0, probes = 0;
    void Update() override {
        Physics2D::Linecast(Vector2{-5, 0}, Vector2{5, 0});
        ++casts;
    }
    void OnTriggerEnter2D(Collider2D&) override {
        Physics2D::OverlapPoint(Vector2{0, 0});
        ++probes;
    }
};

struct PhysicsTimingTest : PhysicsScene {
    PhysicsTiming::Totals totals;
    ~PhysicsTimingTest() override { PhysicsTiming::Measure(nullptr); }
};

TEST_F(PhysicsTimingTest, CountsStepsAndQueriesButNotTheCallbacksAroundThem) {
    BoxCollider2D* zone = Box("zone", {3, 0}, {2, 2}, true);
    auto* prober = zone->gameObject().AddComponent<Prober>();
    GameObject& mover = Box("mover", {0, 0}, {1, 1})->gameObject();
    Body(&mover, RigidbodyType2D::Dynamic, 0)->SetVelocity({10, 0});

    PhysicsTiming::Measure(&totals);
    ASSERT_TRUE(PhysicsTiming::measuring());
    Steps(20); // one step a frame; the mover enters the zone on the way
    PhysicsTiming::Measure(nullptr);

    ASSERT_EQ(prober->probes, 1);
    // A callback's query inside the step's region would have been folded into it.
    EXPECT_EQ(totals.regions, 20u + static_cast<std::uint64_t>(prober->casts) + 1u);

    const std::uint64_t counted = totals.regions;
    Steps(5);
    EXPECT_FALSE(PhysicsTiming::measuring());
    EXPECT_EQ(totals.regions, counted) << "nothing is counted once measuring stops";
}

TEST_F(PhysicsTimingTest, NestedRegionsCountOnceInTheOutermost) {
    PhysicsTiming::Measure(&totals);
    {
        PhysicsTiming::Scope outer;
        { PhysicsTiming::Scope inner; }
        Physics2D::OverlapPoint(Vector2{0, 0});
    }
    { PhysicsTiming::Scope next; }
    EXPECT_EQ(totals.regions, 2u);
    EXPECT_GE(PhysicsTiming::EmptyRegionNanoseconds(), 0.0);
    EXPECT_EQ(totals.regions, 2u) << "measuring the clock leaves the totals alone";
}

} // namespace
