/*
 * Checks the answers of the static Physics2D queries (line casts, rays, overlap circles and
 * points) against small scenes whose geometry can be worked out by hand. Tests place colliders
 * through the PhysicsScene fixture, query them and compare the hit with those numbers. Colliders
 * answer queries as soon as they are made, so most tests run no simulation step. Steps is called
 * where a transform was edited or an object was destroyed, because the query that follows relies
 * on that change having been carried over.
 */
#include "PhysicsScene.hpp"

#include <cmath>
#include <limits>

using namespace lb;
using namespace lb::test;

namespace {

using PhysicsLinecast = PhysicsScene;

// The whole hit record is checked in one direction, then the nearest collider and its face from
// the other end, so neither creation order nor position along x can decide the winner.
TEST_F(PhysicsLinecast, ReportsTheClosestOfSeveralCollidersWithItsHitRecord) {
    // Three unit-wide walls at x = 5, 10, 15, created far to near so creation order can't win.
    Box("far", {15, 0}, {1, 4});
    Box("mid", {10, 0}, {1, 4});
    Box("near", {5, 0}, {1, 4});

    // The walls span y from -2 to 2, so a line at y = 1 crosses all three. The near one is 1 wide
    // around x = 5, which puts its facing side at 5 - 0.5 = 4.5.
    const RaycastHit2D hit = Physics2D::Linecast(Vector2{0, 1}, Vector2{20, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The fraction is relative to the whole line, 20 long here, so 4.5 / 20 = 0.225, while the
    // distance stays in world units.
    EXPECT_NEAR(hit.fraction, 4.5f / 20.0f, 1e-5f);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    // From the other end the far wall is met first, on its right face at 15 + 0.5 = 15.5, and the
    // normal flips to point back towards the start.
    const RaycastHit2D back = Physics2D::Linecast(Vector2{20, 1}, Vector2{0, 1});
    ASSERT_TRUE(back);
    EXPECT_EQ(back.collider->name(), "far");
    EXPECT_NEAR(back.point.x, 15.5f, 1e-4f);
    EXPECT_NEAR(back.normal.x, 1.0f, 1e-4f);

    EXPECT_FALSE(Physics2D::Linecast(Vector2{0, 3}, Vector2{20, 3}));   // passes above them all
    EXPECT_FALSE(Physics2D::Linecast(Vector2{0, 1}, Vector2{4.4f, 1})); // stops short
}

TEST_F(PhysicsLinecast, LayerMaskSelectsWhatIsSeenAndTriggersCount) {
    const int suelo = Layer("CapaSuelo"), personaje = Layer("Personaje");
    // An unknown layer name gives -1, which is no usable layer index, so the test stops before any
    // box is built with it.
    ASSERT_GE(suelo, 0);
    ASSERT_GE(personaje, 0);
    Box("hero", {5, 0}, {1, 4}, false, personaje);
    Box("sensor", {8, 0}, {1, 4}, true, suelo);
    Box("ground", {12, 0}, {1, 4}, false, suelo);

    struct Case {
        int mask;
        // Null stands for a mask that should see nothing.
        const char* first;
    } cases[] = {
        {LayerMask::GetMask({"CapaSuelo"}), "sensor"}, // the hero is skipped, the trigger is seen
        {LayerMask::GetMask({"Personaje"}), "hero"},
        {LayerMask::GetMask({"CapaSuelo", "Personaje"}), "hero"},
        {LayerMask::kEverything, "hero"},
        {LayerMask::GetMask({"Enemigos"}), nullptr},
    };
    for (const Case& c : cases) {
        // The line crosses the hero at x = 4.5, the sensor at 7.5 and the ground at 11.5, so the
        // first name in each case depends on the mask alone.
        const RaycastHit2D hit = Physics2D::Linecast(Vector2{0, 0}, Vector2{20, 0}, c.mask);
        if (!c.first) {
            EXPECT_FALSE(hit) << "mask " << c.mask;
            // The checks below read the collider's name, so a case that expects no hit must leave
            // the loop body here.
            continue;
        }
        ASSERT_TRUE(hit) << "mask " << c.mask;
        EXPECT_EQ(hit.collider->name(), c.first) << "mask " << c.mask;
    }
}

TEST_F(PhysicsLinecast, StartingInsideHitsAtTheStart) {
    // The wall covers -2 to 2 on both axes, the ball x from 8 to 12, and the last box x from 19 to
    // 21. Each start point below lies inside exactly one of them.
    Box("wall", {0, 0}, {4, 4});
    Object("ball", {10, 0})->AddComponent<CircleCollider2D>()->SetRadius(2);
    Box("beyond", {20, 0}, {2, 2});

    struct Case {
        Vector2 from, to;
        const char* expected;
    } cases[] = {
        {{1, 1}, {30, 1}, "wall"},       // inside a box, heading out towards others
        {{0, 0}, {0, 0.5f}, "wall"},     // ends inside too
        {{10.5f, 0}, {30, 0}, "ball"},   // inside a circle
        {{-1, 1.9f}, {-1, -10}, "wall"}, // just inside the drawn top edge
    };
    for (const Case& c : cases) {
        const RaycastHit2D hit = Physics2D::Linecast(c.from, c.to);
        ASSERT_TRUE(hit) << c.expected;
        EXPECT_EQ(hit.collider->name(), c.expected);
        // These comparisons are exact on purpose: a start inside a collider reports the start
        // point itself with zero fraction and distance, not a computed crossing that might carry
        // rounding.
        EXPECT_EQ(hit.fraction, 0.0f);
        EXPECT_EQ(hit.distance, 0.0f);
        EXPECT_EQ(hit.point, c.from);
    }

    // A collider outside the mask does not stop the line from finding the next one.
    scene->Find("wall")->layer = Layer("Personaje");
    // The start is still inside the wall, but the wall has left the Default layer. The ball's near
    // side is at 10 - 2 = 8, which is the next thing the mask lets through. The layer change
    // counts without a step.
    const RaycastHit2D past =
        Physics2D::Linecast(Vector2{1, 0}, Vector2{30, 0}, LayerMask::GetMask({"Default"}));
    ASSERT_TRUE(past);
    EXPECT_EQ(past.collider->name(), "ball");
    EXPECT_NEAR(past.point.x, 8.0f, 1e-4f);
}

TEST_F(PhysicsLinecast, SeesTheOutlineAsDrawnNotTheSimulationSkin) {
    // The simulation rounds polygons by a thin skin; casts must still meet the drawn edge.
    Box("ground", {0, -5}, {20, 10}); // top at y = 0
    // This line runs 0.02 below the top and the next one 0.02 above it, so a skin that moved the
    // visible edge by that much either way would fail one of the two.
    EXPECT_TRUE(Physics2D::Linecast(Vector2{-3, -0.02f}, Vector2{3, -0.02f}));
    EXPECT_FALSE(Physics2D::Linecast(Vector2{-3, 0.02f}, Vector2{3, 0.02f}));
    const RaycastHit2D down = Physics2D::Linecast(Vector2{0, 5}, Vector2{0, -5});
    ASSERT_TRUE(down);
    EXPECT_NEAR(down.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-4f);
}

TEST_F(PhysicsLinecast, DisabledCollidersAndInactiveObjectsAreNotSeen) {
    BoxCollider2D* wall = Box("wall", {5, 0}, {1, 4});
    // The same line is cast after every change. It captures nothing, so it can still be called
    // once the wall's object is gone.
    auto line = [] { return Physics2D::Linecast(Vector2{0, 0}, Vector2{10, 0}); };
    ASSERT_TRUE(line());

    // Switching the collider or its object off and on has to show in the very next query, since no
    // step runs in between.
    wall->SetEnabled(false);
    EXPECT_FALSE(line());
    EXPECT_FALSE(Physics2D::OverlapCircle(Vector2{5, 0}, 1));
    wall->SetEnabled(true);
    EXPECT_TRUE(line());

    wall->gameObject().SetActive(false);
    EXPECT_FALSE(line());
    wall->gameObject().SetActive(true);
    EXPECT_TRUE(line());

    scene->Destroy(wall->gameObject());
    Steps(1); // destruction happens at the end of the frame
    EXPECT_FALSE(line());
}

TEST_F(PhysicsLinecast, DegenerateInputIsSafe) {
    Box("wall", {0, 0}, {2, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each of these queries would touch the wall if the bad value were ignored or clamped, so the
    // expected answer is a plain miss rather than a hit at some odd place.
    EXPECT_FALSE(Physics2D::Linecast(Vector2{nan, 0}, Vector2{10, 0}));
    EXPECT_FALSE(Physics2D::Linecast(Vector2{-10, 0}, Vector2{inf, 0}));
    // A zero direction gives the ray nowhere to go, whatever its length.
    EXPECT_FALSE(Physics2D::Raycast({-10, 0}, {0, 0}, 20));
    EXPECT_FALSE(Physics2D::OverlapCircle(Vector2{0, 0}, nan));
    EXPECT_FALSE(Physics2D::OverlapCircle(Vector2{0, 0}, -1));
    // A zero-length line is a point test.
    EXPECT_TRUE(Physics2D::Linecast(Vector2{0.5f, 0.5f}, Vector2{0.5f, 0.5f}));
    EXPECT_FALSE(Physics2D::Linecast(Vector2{5, 5}, Vector2{5, 5}));
}

TEST_F(PhysicsLinecast, RaycastMeasuresAlongItsDirection) {
    Box("wall", {10, 0}, {2, 2});
    // The wall's near face is at 10 - 1 = 9. The length 3 of the direction does not scale the
    // result: distance is 9 world units and the fraction is 9 / 20 = 0.45 of the maximum distance.
    // A ray of 8.5 therefore falls short.
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {3, 0}, 20); // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 9.0f / 20.0f, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 8.5f));
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0})); // unlimited
}

TEST_F(PhysicsLinecast, ShapesFollowTheObjectsTurnScaleAndOffset) {
    // An unturned box offset to the right, then the same object turned to face -x.
    GameObject* g = Object("turned", {0, 0});
    auto* box = g->AddComponent<BoxCollider2D>();
    box->SetOffset({5, 0});
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{5, 0}));
    // Half a turn about y mirrors x, so the box centre goes from (5, 0) to (-5, 0).
    g->transform().Rotate({0, 180, 0});
    // The step carries the changed transform over to the collider's shape before it is queried
    // again.
    Steps(1);
    EXPECT_FALSE(Physics2D::OverlapPoint(Vector2{5, 0}));
    EXPECT_TRUE(Physics2D::OverlapPoint(Vector2{-5, 0}));

    g->transform().SetLocalScale({2, 3, 1});
    Steps(1);
    // Scale applies to the offset as well as the size: 5 * 2 = 10, mirrored to -10 by the turn.
    // The box was given no size, and its default of 1 by 1 becomes 2 by 3.
    const Bounds2D b = box->bounds();
    EXPECT_NEAR(b.center().x, -10.0f, 1e-3f);
    EXPECT_NEAR(b.size().x, 2.0f, 1e-3f);
    EXPECT_NEAR(b.size().y, 3.0f, 1e-3f);
}

using PhysicsOverlap = PhysicsScene;

TEST_F(PhysicsOverlap, CircleFindsCollidersInTheMaskTriggersIncluded) {
    // The item spans x from -1 to 1 and the ground from 9 to 11. A circle at 2.4 with radius 1.5
    // reaches 0.9 and touches the item; at 2.6 it reaches 1.1 and misses. The circle at 5 with
    // radius 4.5 covers 0.5 to 9.5, touching both boxes, so there the mask alone picks the result.
    Box("item", {0, 0}, {2, 2}, true, Layer("Items"));
    Box("ground", {10, 0}, {2, 2}, false, Layer("CapaSuelo"));

    struct Case {
        Vector2 at;
        float radius;
        int mask;
        const char* expected;
    } cases[] = {
        {{0, 0}, 0.1f, LayerMask::kEverything, "item"},     // inside a trigger
        {{2.4f, 0}, 1.5f, LayerMask::kEverything, "item"},  // reaching over the edge at x = 1
        {{2.6f, 0}, 1.5f, LayerMask::kEverything, nullptr}, // just short of it
        {{0, 0}, 1, LayerMask::GetMask({"CapaSuelo"}), nullptr},
        {{5, 0}, 4.5f, LayerMask::GetMask({"CapaSuelo"}), "ground"},
        {{5, 0}, 4.5f, LayerMask::GetMask({"Items"}), "item"},
    };
    for (const Case& c : cases) {
        Collider2D* found = Physics2D::OverlapCircle(c.at, c.radius, c.mask);
        if (!c.expected)
            EXPECT_EQ(found, nullptr) << c.at.x << " r " << c.radius;
        else {
            ASSERT_NE(found, nullptr) << c.at.x << " r " << c.radius;
            EXPECT_EQ(found->name(), c.expected);
        }
    }
}

TEST_F(PhysicsOverlap, AllListsEachColliderOnceEvenWhenMadeOfSeveralPieces) {
    // A concave U: simulated as several convex pieces, reported as one collider.
    auto* u = Object("U", {0, 0})->AddComponent<PolygonCollider2D>();
    u->SetPoints({{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}});
    Box("other", {0, -3}, {2, 2});
    EXPECT_TRUE(u->OverlapPoint({2.5f, 2.5f}));
    EXPECT_FALSE(u->OverlapPoint({0, 2})); // inside the notch
    std::vector<Collider2D*> all;
    // The circle takes in both objects whole, so a count above 2 would mean that pieces of the U
    // were listed separately.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 10, all), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), u), 1);
    // This circle covers x from -0.5 to 0.5 and y from 1.5 to 2.5, wholly inside the notch, which
    // is open between x = -2 and 2 above y = 1. A hull around the U would wrongly be found here.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 2}, 0.5f).size(), 0u);
}

} // namespace
