// Line casts and overlap circles answered through the query index must give exactly what the
// broad-phase walk gives (collider, point, normal, fraction, distance, bit for bit), and must
// leave to the walk the cases whose answer hangs on the order it meets shapes in.
#include "PhysicsScene.hpp"

#include "app/RunGame.hpp"
#include "platform/App.hpp"
#include "platform/physics/PhysicsQueries.hpp"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

using namespace lb;
using namespace lb::test;

namespace {

using Mode = PhysicsQueries::Mode;

// Puts the query mode back when the scope ends, also when an assertion returns early. The mode is
// shared by all queries, so a leftover Walk or Checked would change later tests.
struct ModeGuard {
    ~ModeGuard() { PhysicsQueries::SetMode(Mode::Indexed); }
};

// Writes the value followed by its bit pattern in hex, so comparing two texts compares the floats
// exactly. 1.0 becomes "1 [3f800000]", and 0.0 differs from -0.0 although the two compare equal as
// numbers.
std::string Bits(float f) {
    std::ostringstream s;
    s << f << " [" << std::hex << std::bit_cast<std::uint32_t>(f) << "]";
    return s.str();
}

// Turns a hit into text that covers every compared field, so a mismatch prints both records in
// full. Without a collider the other fields are left out and two misses count as equal.
std::string Describe(const RaycastHit2D& h) {
    if (!h.collider) return "no hit";
    return h.collider->name() + " at " + Bits(h.point.x) + "," + Bits(h.point.y) + " normal " + Bits(h.normal.x) +
           "," + Bits(h.normal.y) + " fraction " + Bits(h.fraction) + " distance " + Bits(h.distance);
}

// Which way the index took: it answered, or it handed the query to the walk.
enum class Path { Answered, Walked };

// One query with its expected result and the route it should take. The mask comes last and has a
// default, so most entries can leave it out.
struct Probe {
    const char* what;
    bool circle;
    Vector2 a, b; // a line from a to b, or a circle at a of radius b.x
    Path path;
    const char* expect; // the collider's name, "" for none, null for some collider of a tie
    int mask = LayerMask::kEverything;
};

// A scene and the probes run in it. All probes of a case share the scene that build made, so they
// must not change it.
struct Case {
    const char* name;
    std::function<void(PhysicsScene&)> build;
    std::vector<Probe> probes;
};

class QueryIndexCases : public PhysicsScene {};

// Runs one probe through the walk, then through the index, and compares.
void Check(const Probe& p) {
    // Whatever happens below, the mode is Indexed again when Check returns.
    ModeGuard guard;
    SCOPED_TRACE(p.what);
    // Must be a copy: counts() hands out the live counters, and a reference would move along with
    // them and make every difference zero.
    const PhysicsQueries::Counts before = PhysicsQueries::counts();
    if (p.circle) {
        // The walk goes first as the reference, then the same query goes through the index. The
        // counter checks at the end also require that a query in Walk mode leaves both counters
        // alone.
        PhysicsQueries::SetMode(Mode::Walk);
        Collider2D* walk = Physics2D::OverlapCircle(p.a, p.b.x, p.mask);
        PhysicsQueries::SetMode(Mode::Indexed);
        Collider2D* indexed = Physics2D::OverlapCircle(p.a, p.b.x, p.mask);
        // Compares pointers, so another collider with the same name would not pass.
        EXPECT_EQ(indexed, walk);
        // In a tie the winner depends on the order in which shapes are met, so the probe may leave
        // the name open. Something must still be found, and both routes must agree on it.
        if (p.expect)
            EXPECT_EQ(walk ? walk->name() : std::string(), p.expect);
        else
            EXPECT_NE(walk, nullptr);
    } else {
        PhysicsQueries::SetMode(Mode::Walk);
        const RaycastHit2D walk = Physics2D::Linecast(p.a, p.b, p.mask);
        PhysicsQueries::SetMode(Mode::Indexed);
        const RaycastHit2D indexed = Physics2D::Linecast(p.a, p.b, p.mask);
        // Compared as text down to the last bit; a tolerance would hide differences between the
        // two calculations.
        EXPECT_EQ(Describe(indexed), Describe(walk));
        if (p.expect)
            EXPECT_EQ(walk ? walk.collider->name() : std::string(), p.expect);
        else
            EXPECT_TRUE(walk);
    }
    const PhysicsQueries::Counts after = PhysicsQueries::counts();
    // Exactly one of the two counters goes up by one. This catches an index that gives the right
    // result but hands over queries it should answer, or answers ties it should leave to the walk.
    EXPECT_EQ(after.answered - before.answered, p.path == Path::Answered ? 1u : 0u);
    EXPECT_EQ(after.walked - before.walked, p.path == Path::Walked ? 1u : 0u);
}

TEST_F(QueryIndexCases, AgreeWithTheWalkAndLeaveItTheTies) {
    const int ground = Layer("CapaSuelo"), items = Layer("Items");
    const int groundMask = LayerMask::GetMask({"CapaSuelo"});
    const std::vector<Case> cases = {
        {"two floor boxes meeting at x = 0",
         [&](PhysicsScene& s) {
             // The boxes span x from -10 to 0 and 0 to 10 with their tops at y = 0. A circle of
             // radius 0.5 at height 0.502 clears the top by 0.002. Near the corner (-10, 0), a
             // centre at (-10.3, 0.3) is about 0.42 away and touches, while (-10.4, 0.4) is about
             // 0.57 away and misses.
             s.Box("left", {-5, -1}, {10, 2}, false, ground);
             s.Box("right", {5, -1}, {10, 2}, false, ground);
         },
         {{"down onto the left box", false, {-2, 5}, {-2, -5}, Path::Answered, "left"},
          {"down exactly onto the seam: both tops at one fraction", false, {0, 5}, {0, -5}, Path::Walked, nullptr},
          {"along the floor from the left, hitting nothing ahead", false, {-20, 3}, {20, 3}, Path::Answered, ""},
          {"up from inside the left box", false, {-3, -1}, {-3, 5}, Path::Answered, "left"},
          {"starting on the seam inside both", false, {0, -1}, {0, 5}, Path::Walked, nullptr},
          {"a circle on the left top", true, {-3, 0.2f}, {0.5f, 0}, Path::Answered, "left"},
          {"a circle over the seam touching both", true, {0, 0.2f}, {0.5f, 0}, Path::Walked, nullptr},
          {"a circle in the air", true, {0, 4}, {0.5f, 0}, Path::Answered, ""},
          {"a circle resting exactly on the left top", true, {-3, 0.5f}, {0.5f, 0}, Path::Answered, "left"},
          {"a circle a hair above it", true, {-3, 0.502f}, {0.5f, 0}, Path::Answered, ""},
          {"a circle by the left box's outer corner", true, {-10.3f, 0.3f}, {0.5f, 0}, Path::Answered, "left"},
          {"a circle just off that corner", true, {-10.4f, 0.4f}, {0.5f, 0}, Path::Answered, ""}}},
        {"a round collider",
         [&](PhysicsScene& s) {
             GameObject* g = s.Object("ball", {0, 0});
             g->layer = ground;
             // With radius 2, the circle at x = 3 reaches in to 1.5 and overlaps the ball, while
             // the one at x = 4 stops at 2.5 and stays clear.
             g->AddComponent<CircleCollider2D>()->SetRadius(2);
         },
         {{"a circle overlapping the ball", true, {3, 0}, {1.5f, 0}, Path::Answered, "ball"},
          {"a circle clear of the ball", true, {4, 0}, {1.5f, 0}, Path::Answered, ""},
          {"a line into the ball", false, {5, 0}, {-5, 0}, Path::Answered, "ball"}}},
        {"a near box on another layer than the mask",
         [&](PhysicsScene& s) {
             // The nearer box is a trigger on another layer. The index must skip it under the
             // ground mask without losing the box behind it, and must report it when every layer
             // is asked for.
             s.Box("near", {3, 0}, {1, 4}, true, items);
             s.Box("far", {8, 0}, {1, 4}, false, ground);
         },
         {{"masked to the ground: the far wall", false, {0, 0}, {20, 0}, Path::Answered, "far", groundMask},
          {"every layer: the near trigger", false, {0, 0}, {20, 0}, Path::Answered, "near"},
          {"a circle on the trigger, masked to the ground", true, {3, 0}, {1, 0}, Path::Answered, "",
           groundMask}}},
        {"a one-way girder",
         [&](PhysicsScene& s) { s.Box("girder", {0, 3}, {6, 1}, false, ground)->SetOneWay(true); },
         {{"rising through it", false, {0, 0}, {0, 6}, Path::Answered, ""},
          {"falling onto it", false, {0, 6}, {0, 0}, Path::Answered, "girder"}}},
        {"a turned box and a body asleep elsewhere",
         [&](PhysicsScene& s) {
             // The rotation is set after the box exists, so it reaches the shape with the step
             // taken before the probes.
             s.Box("turned", {10, 0}, {2, 2}, false, ground)->transform().SetRotation(Quaternion::Euler(0, 0, 45));
             // A kinematic body is not pulled by gravity, so the crate is still at y = 0 when it
             // is probed.
             s.Body(&s.Box("crate", {-10, 0}, {2, 2}, false, ground)->gameObject(), RigidbodyType2D::Kinematic);
         },
         {{"at the turned box's corner side", false, {10, 5}, {10, -5}, Path::Answered, "turned"},
          {"at the crate", false, {-10, 5}, {-10, -5}, Path::Answered, "crate"}}},
        // An edge is two chains, one facing each way: every hit on it is a tie for the walk.
        {"an edge chain with a joint at x = 0",
         [&](PhysicsScene& s) {
             GameObject* g = s.Object("chain", {0, 0});
             g->layer = ground;
             // The joint is the peak of the chain at (0, 1), shared by both segments.
             g->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {0, 1}, {5, 0}});
         },
         {{"down onto the left edge", false, {-2, 5}, {-2, -5}, Path::Walked, "chain"},
          {"down exactly onto the joint", false, {0, 5}, {0, -5}, Path::Walked, "chain"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene::TearDown();
        // Each case starts from an empty scene. The fixture's pointer has to follow, because Box
        // and Object build into whatever scene it holds.
        scene = &engine.scenes().NewEmptyScene(c.name);
        c.build(*this);
        // One step brings transforms edited by build into the simulation before the first probe.
        Steps(1);
        for (const Probe& p : c.probes)
            Check(p);
    }
}

// Changes colliders one at a time and probes after each, so stale index data shows up at the
// change that caused it. The order matters: later probes rely on the layers and positions set
// earlier.
TEST_F(QueryIndexCases, FollowsCollidersThatChange) {
    const int ground = Layer("CapaSuelo"), items = Layer("Items");
    const int groundMask = LayerMask::GetMask({"CapaSuelo"});
    BoxCollider2D* wall = Box("wall", {5, 0}, {1, 4}, false, ground);
    // Stands in front of the wall, its near side at x = 2.5 against 4.5, and hides it until it is
    // destroyed.
    BoxCollider2D* gone = Box("gone", {3, 0}, {1, 4}, false, ground);
    GameObject& faller = Box("faller", {8, 10}, {1, 1}, false, ground)->gameObject();
    Rigidbody2D* fallerBody = Body(&faller);
    Steps(1);
    Check({"the nearer box first", false, {0, 0}, {20, 0}, Path::Answered, "gone", groundMask});

    // Removed at once, with no step before the next probe, so the index may not wait for the end
    // of the frame. The pointer is not used again after this.
    scene->DestroyImmediate(gone->gameObject());
    Check({"destroyed: the wall behind", false, {0, 0}, {20, 0}, Path::Answered, "wall", groundMask});

    // The layer is assigned directly on the object, and both the old and the new mask must see the
    // change straight away.
    wall->gameObject().layer = items;
    Check({"moved to another layer: out of the mask", false, {0, 0}, {20, 0}, Path::Answered, "", groundMask});
    Check({"and in the new layer's", false, {0, 0}, {20, 0}, Path::Answered, "wall",
           LayerMask::GetMask({"Items"})});

    // Unlike the layer, a new transform position is probed after a step, which brings it into the
    // simulation.
    wall->transform().SetPosition({5, 20, 0});
    Steps(1);
    Check({"a static collider moved away", false, {0, 0}, {20, 0}, Path::Answered, "",
           LayerMask::GetMask({"Items"})});
    // The wall comes back at a third place, x = 7, and is probed by a vertical line, so finding it
    // cannot be owed to its first position.
    wall->transform().SetPosition({7, 0, 0});
    Steps(1);
    Check({"and moved across a line", false, {7, 5}, {7, -5}, Path::Answered, "wall",
           LayerMask::GetMask({"Items"})});

    Steps(10); // the faller falls
    // Read after the steps so that the probes follow the body; the line reaches 3 above and below
    // it, and the box is only 1 high.
    const float y = faller.transform().position().y;
    // Fails early if the body has hardly moved from its start at 10, since the next probe would
    // then prove nothing about movement.
    ASSERT_LT(y, 9.5f);
    Check({"a falling body where it is now", false, {8, y + 3}, {8, y - 3}, Path::Answered, "faller"});
    // No step runs between these probes, so y stays valid and the change must take effect at once.
    fallerBody->SetSimulated(false);
    Check({"a body taken out of the simulation", false, {8, y + 3}, {8, y - 3}, Path::Answered, ""});
    fallerBody->SetSimulated(true);
    Check({"and put back", false, {8, y + 3}, {8, y - 3}, Path::Answered, "faller"});

    // A static body's place is kept by the index: every way it can move or leave must reach it.
    GameObject& post = Box("post", {-8, 0}, {1, 4}, false, ground)->gameObject();
    Rigidbody2D* postBody = Body(&post, RigidbodyType2D::Static);
    Steps(1);
    const Probe atPost{"at the static post", false, {-8, 5}, {-8, -5}, Path::Answered, "post"};
    Check(atPost);
    // Moving the body directly must show in the index without a step, both as a hit at the new
    // place and as a miss at the old one. Moving the object's transform, further down, is followed
    // by a step first.
    postBody->SetPosition({-2, 0});
    Check({"where the body was put", false, {-2, 5}, {-2, -5}, Path::Answered, "post"});
    Check({"not where it was", false, {-8, 5}, {-8, -5}, Path::Answered, ""});
    post.transform().SetPosition({-5, 0, 0});
    Steps(1);
    const Probe atPost2{"where its object was moved", false, {-5, 5}, {-5, -5}, Path::Answered, "post"};
    Check(atPost2);
    postBody->SetSimulated(false);
    Check({"a static body out of the simulation", false, {-5, 5}, {-5, -5}, Path::Answered, ""});
    postBody->SetSimulated(true);
    Check(atPost2);
    // From here on the post moves by itself, so a place stored for it as a static body no longer
    // holds.
    postBody->SetBodyType(RigidbodyType2D::Dynamic);
    Steps(5);
    const float postY = post.transform().position().y;
    ASSERT_LT(postY, -0.05f); // falling now
    // The box is 4 high, so its bottom edge is at postY - 2. The line rises from 0.2 below that
    // edge to 0.1 inside the box, and finds it only if its current place is used.
    Check({"a static body made dynamic, where it fell to", false, {-5, postY - 2.2f}, {-5, postY - 1.9f},
           Path::Answered, "post"});
}

// Names the scenes in build.json that have a recorded solution beside them, in the order they are
// listed.
std::vector<std::string> Levels() {
    std::ifstream in(App::DefaultAssetDir() + "/build.json");
    // Parsing without exceptions turns an unreadable or malformed file into a value that is no
    // object. The list then comes back empty, and the level count check in the test fails.
    const nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (!build.is_object() || !build["scenes"].is_array()) return names;
    for (const auto& s : build["scenes"]) {
        // Keeps the bare file name, so "scenes/a.json" would give "a", which is also the name of
        // its solution file.
        const std::string name = std::filesystem::path(s.get<std::string>()).stem().string();
        if (std::filesystem::exists(App::DefaultAssetDir() + "/replays/" + name + ".solution")) names.push_back(name);
    }
    return names;
}

// Every query every level makes on the way its solution takes, answered both ways at once.
TEST(QueryIndexLevels, EveryQueryOfEveryLevelSolutionAgreesWithTheWalk) {
    ModeGuard guard;
    const std::vector<std::string> levels = Levels();
    ASSERT_GE(levels.size(), 10u);
    // The process id keeps test runs on the same machine from sharing a directory.
    const auto data = std::filesystem::temp_directory_path() / ("lastbar-queryindex-" + std::to_string(::getpid()));
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        // Emptied before each level, so data written during one run cannot influence the next.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        // Counters start from zero for every level, so the limits below apply to each level and
        // not to a running total.
        PhysicsQueries::counts() = {};
        PhysicsQueries::SetMode(Mode::Checked);
        std::ostringstream out, err;
        const std::string script = App::DefaultAssetDir() + "/replays/" + level + ".solution";
        EXPECT_EQ(RunGame({"--headless", "--scene", level, "--replay", script, "--frames", "3000", "--data-dir",
                           data.string()},
                          out, err),
                  0)
            << err.str();
        // Checking ends here, before the expectations, and the counters are read once the game has
        // returned.
        PhysicsQueries::SetMode(Mode::Indexed);
        const PhysicsQueries::Counts n = PhysicsQueries::counts();
        EXPECT_EQ(n.differed, 0u) << n.answered << " answered, " << n.walked << " walked";
        // Guards against an empty success: a replay that made hardly any queries would also show
        // no differences. The limit after it allows fewer than one walked query for every ten
        // answered, so 2000 answered would permit at most 199.
        EXPECT_GT(n.answered, 1000u);
        // Ties are the exception: most queries never reach the walk.
        EXPECT_LT(n.walked * 10, n.answered);
    }
    std::filesystem::remove_all(data);
}

} // namespace
