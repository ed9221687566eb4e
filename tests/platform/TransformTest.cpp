#include "platform/Engine.hpp"
#include "platform/Regex.hpp"
#include "platform/Scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

using namespace lb;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, HalfTurnsAboutTheVerticalAxisFlipFacingEveryTime) {
    Engine engine;
    Scene& s = engine.scenes().NewEmptyScene();
    Transform& t = s.CreateObject("a")->transform();
    t.Rotate({0, 0, 30}); // a spin about z does not change facing
    for (int turns = 0; turns < 7; ++turns) {
        EXPECT_EQ(t.FacesLeft(), turns % 2 == 1) << turns;
        t.Rotate({0, 180, 0});
    }
}

TEST(Transform, ChildrenFollowParentsAndKeepWorldPoseWhenReparented) {
    Engine engine;
    Scene& s = engine.scenes().NewEmptyScene();
    Transform& parent = s.CreateObject("p")->transform();
    Transform& child = s.CreateObject("c", &parent)->transform();
    parent.SetPosition({10, 0, 0});
    child.SetLocalPosition({2, 1, 0});
    ExpectNear(child.position(), {12, 1, 0});
    parent.Rotate({0, 180, 0}); // mirrored: local +x now points to world -x
    ExpectNear(child.position(), {8, 1, 0});
    EXPECT_TRUE(child.FacesLeft());
    child.SetParent(nullptr);
    ExpectNear(child.position(), {8, 1, 0});
    EXPECT_TRUE(child.FacesLeft());
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {8, 1, 0});
}

TEST(Transform, PointsInOneWalkAreBitForBitThoseOfOneAtATime) {
    // Drawing relies on it: poses made either way must not differ by a rounding.
    Engine engine;
    Scene& s = engine.scenes().NewEmptyScene();
    Transform& root = s.CreateObject("root")->transform();
    Transform& mid = s.CreateObject("mid")->transform();
    Transform& leaf = s.CreateObject("leaf")->transform();
    mid.SetParent(&root, false);
    leaf.SetParent(&mid, false);
    root.SetLocalPosition({3.3f, -1.7f, 0.25f});
    root.SetLocalRotation(Quaternion::Euler(0, 180, 17));
    root.SetLocalScale({1.3f, 0.7f, 1});
    mid.SetLocalPosition({0.1f, 0.9f, 0});
    mid.SetLocalRotation(Quaternion::Euler(0, 0, -33.3f));
    mid.SetLocalScale({-1, 1.1f, 1});
    leaf.SetLocalPosition({-0.45f, 0.05f, -0.5f});
    leaf.SetLocalRotation(Quaternion::Euler(0, 0, 71));
    const Vector3 locals[3] = {{0, 0, 0}, {1, 0, 0}, {0.37f, -2.9f, 0.1f}};
    Vector3 walked[3] = {locals[0], locals[1], locals[2]};
    leaf.TransformPoints(walked);
    for (int i = 0; i < 3; ++i) {
        const Vector3 one = leaf.TransformPoint(locals[i]);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(walked[i].x), std::bit_cast<std::uint32_t>(one.x)) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(walked[i].y), std::bit_cast<std::uint32_t>(one.y)) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(walked[i].z), std::bit_cast<std::uint32_t>(one.z)) << i;
    }
}

TEST(Quaternion, ASpinAboutZAloneIsTheSameTurnAsTheFullProduct) {
    // Animated limbs spin about z only; however Euler gets there, the turn must be the
    // product y * x * z bit for bit, or saved runs would drift.
    auto bits = [](Quaternion q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    const float spins[] = {0.0f, -0.0f, 1e-7f, 2.0f, -33.3f, 90.0f, 180.0f, -180.0f, 359.99f, 7200.5f};
    for (float x : {0.0f, -0.0f, 30.0f})
        for (float y : {0.0f, -0.0f, 180.0f})
            for (float z : spins) {
                const Quaternion full = Quaternion::AngleAxis(y, {0, 1, 0}) * Quaternion::AngleAxis(x, {1, 0, 0}) *
                                        Quaternion::AngleAxis(z, {0, 0, 1});
                EXPECT_EQ(bits(Quaternion::Euler(x, y, z)), bits(full)) << x << " " << y << " " << z;
            }
}

// The direct z turn is the general product's turn bit for bit, over a sweep of angles and
// the awkward ones: signed zeros, subnormals, huge and non-finite angles.
TEST(Quaternion, AboutZIsTheFullProductsTurnBitForBit) {
    auto bits = [](Quaternion q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.x), std::bit_cast<std::uint32_t>(q.y),
                                            std::bit_cast<std::uint32_t>(q.z), std::bit_cast<std::uint32_t>(q.w)};
    };
    std::vector<float> angles = {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-38f, -1e-38f, 1e-7f, -1e-7f, 90.0f, -90.0f,
                                 180.0f, -180.0f, 270.0f, 360.0f, -360.0f, 720.0f, 1e6f, -1e6f, 3.4e38f, -3.4e38f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    for (float a = -1000.0f; a <= 1000.0f; a += 0.37f) angles.push_back(a);
    for (float a = 1.0f; a < 1e30f; a *= 1.7f) {
        angles.push_back(a);
        angles.push_back(-a);
    }
    for (float a : angles) {
        const Quaternion full = Quaternion::AngleAxis(0, {0, 1, 0}) * Quaternion::AngleAxis(0, {1, 0, 0}) *
                                Quaternion::AngleAxis(a, {0, 0, 1});
        EXPECT_EQ(bits(Quaternion::AboutZ(a)), bits(full)) << a;
        EXPECT_EQ(bits(Quaternion::Euler(0, 0, a)), bits(full)) << a;
    }
}

// Normalising skips the divisions only where they would change nothing.
TEST(Quaternion, NormalizedIsTheQuotientByItsLengthBitForBit) {
    std::vector<Quaternion> qs = {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, -0.0f, -1}};
    for (float a = -400.0f; a <= 400.0f; a += 1.3f) {
        qs.push_back(Quaternion::AboutZ(a));
        qs.push_back(Quaternion::Euler(a, 0.5f * a, 3));
        const Quaternion z = Quaternion::AboutZ(a);
        qs.push_back({z.x, z.y, z.z * 1.0001f, z.w}); // a little off unit length
    }
    for (const Quaternion& q : qs) {
        const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        const Quaternion want = n <= 0 ? Quaternion::Identity() : Quaternion{q.x / n, q.y / n, q.z / n, q.w / n};
        const Quaternion got = q.Normalized();
        for (auto [g, w] : {std::pair{got.x, want.x}, {got.y, want.y}, {got.z, want.z}, {got.w, want.w}})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(g), std::bit_cast<std::uint32_t>(w)) << q.x << " " << q.y << " " << q.z << " " << q.w;
    }
}

// The kept-hint remainder is fmod's, bit for bit, however time moves: forward in frame
// steps over many loops, backwards, jumps both ways with a stale hint, and the odd lengths
// and times fmod itself is left to.
TEST(MathF, FmodWithAHintIsFmodBitForBit) {
    auto same = [](float t, float len, double& laps) {
        const float got = mathf::Fmod(t, len, laps);
        const float want = std::fmod(t, len);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << t << " mod " << len;
    };
    const float lengths[] = {1.0f, 0.5f, 0.6f, 0.7333f, 1.0f / 60.0f, 3e-3f, 2.5f, 1000.0f};
    for (float len : lengths) {
        double laps = 0;
        for (float step : {1.0f / 60.0f, 0.1f, -1.0f / 60.0f, 0.0371f}) {
            float t = 0;
            for (int i = 0; i < 4000; ++i, t += step) same(t, len, laps);
        }
        // Jumps far ahead and back leave the hint many laps out.
        for (float t : {0.0f, -0.0f, 5e5f, 3.0f, 1e7f, -2e6f, 0.25f, -7.5f, 16777216.0f, 1e30f, 2.0f * len, len,
                        -len, -2.0f * len, std::nextafter(len, 0.0f), std::nextafter(2.0f * len, 0.0f)})
            same(t, len, laps);
    }
    double laps = 0;
    for (float len : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        for (float t : {0.0f, 2.5f, -2.5f}) same(t, len, laps);
    for (float t : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) same(t, 1, laps);
    const float nan = mathf::Fmod(std::numeric_limits<float>::quiet_NaN(), 1, laps);
    EXPECT_TRUE(std::isnan(nan));
}

TEST(Transform, FindByPathAndDeep) {
    Engine engine;
    Scene& s = engine.scenes().NewEmptyScene();
    GameObject* a = s.CreateObject("A");
    GameObject* b = s.CreateObject("B", &a->transform());
    GameObject* c = s.CreateObject("C", &b->transform());
    EXPECT_EQ(a->transform().Find("B/C"), &c->transform());
    EXPECT_EQ(a->transform().Find("C"), nullptr); // a path names direct children
    EXPECT_EQ(a->transform().FindDeep("C"), &c->transform());
    EXPECT_EQ(a->transform().Find(""), &a->transform());
}

// Moving a transform renews the world stamp of it and everything under it, each a new
// value; watched ones count once each, the moment the move happens.
TEST(Transform, AMoveRenewsEveryStampBelow) {
    Engine engine;
    Scene& scene = engine.scenes().NewEmptyScene("Stamps");
    GameObject* root = scene.CreateObject("Root");
    GameObject* a = scene.CreateObject("A", &root->transform());
    GameObject* a1 = scene.CreateObject("A1", &a->transform());
    GameObject* a2 = scene.CreateObject("A2", &a->transform());
    GameObject* a2x = scene.CreateObject("A2x", &a2->transform());
    GameObject* b = scene.CreateObject("B", &root->transform());
    GameObject* c = scene.CreateObject("C", &root->transform());
    GameObject* c1 = scene.CreateObject("C1", &c->transform());
    const std::vector<GameObject*> order = {root, a, a1, a2, a2x, b, c, c1};
    a1->transform().Watch();
    b->transform().Watch();
    a2x->transform().Watch();
    root->transform().Watch();
    const auto stamps = [&] {
        std::vector<std::uint64_t> s;
        for (GameObject* g : order) s.push_back(g->transform().worldStamp());
        return s;
    };
    const auto before = stamps();
    for (int move = 0; move < 2; ++move) {
        // The second move comes before anyone asked: watched ones count again all the same.
        const std::uint64_t watchedBefore = Transform::watchedChanges();
        root->transform().SetLocalPosition({1.0f + static_cast<float>(move), 2, 0});
        EXPECT_EQ(Transform::watchedChanges() - watchedBefore, 4u);
    }
    const auto after = stamps();
    EXPECT_EQ(stamps(), after) << "asking again changes nothing";
    std::vector<std::uint64_t> all = before;
    all.insert(all.end(), after.begin(), after.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "a stamp was handed out twice";
    // A leaf moved alone renews only itself.
    a1->transform().SetLocalPosition({3, 0, 0});
    const auto leafMoved = stamps();
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]->name);
        EXPECT_EQ(leafMoved[i] != after[i], order[i] == a1);
    }
    for (GameObject* g : {a1, b, a2x, root}) g->transform().Unwatch();
}

// A grandparent G, a parent P and a child W (with a leaf L under it), and a second root
// Q: whatever happens to the chain, and whichever of them was asked for its stamp in
// between, W's stamp changes exactly when its world pose may have, and no two stamps are
// ever the same.
struct StampChain {
    Transform *g, *p, *w, *l, *q;
};
void MoveG(StampChain& c) { c.g->SetLocalPosition(c.g->localPosition() + Vector3{1, 0, 0}); }

TEST(Transform, AStampFollowsEveryChangeAboveWhoeverAskedInBetween) {
    using Chain = StampChain;
    struct Case {
        const char* what;
        std::vector<void (*)(Chain&)> steps; // W's stamp is read after each
        std::vector<bool> changed;           // and has changed since the previous read
    };
    auto moveG = MoveG;
    auto moveP = [](Chain& c) { c.p->SetLocalRotation(Quaternion::Euler(0, 0, c.p->localPosition().x + 10)); };
    auto moveW = [](Chain& c) { c.w->SetLocalScale({2, 2, 1}); };
    auto moveQ = [](Chain& c) { c.q->SetLocalPosition({0, 5, 0}); };
    auto askP = [](Chain& c) { (void)c.p->worldStamp(); };
    auto askL = [](Chain& c) { (void)c.l->worldStamp(); };
    auto nothing = [](Chain&) {};
    const std::vector<Case> cases = {
        {"quiet", {nothing, nothing}, {false, false}},
        {"its own change, then the parent's", {moveW, nothing, moveP}, {true, false, true}},
        {"grandparent moved twice, asked between", {moveG, moveG, nothing}, {true, true, false}},
        {"grandparent moved twice unasked, then once more", {[](Chain& c) {
                                                                  c.g->SetLocalPosition({4, 0, 0});
                                                                  c.g->SetLocalPosition({5, 0, 0});
                                                              },
                                                              moveG},
         {true, true}},
        {"parent asked alone, then grandparent moved", {moveP, askP, moveG}, {true, false, true}},
        {"its own move under a stale parent, then the grandparent", {[](Chain& c) {
                                                                         MoveG(c);
                                                                         c.w->SetLocalPosition({0, 1, 0});
                                                                     },
                                                                     moveG, moveP},
         {true, true, true}},
        {"leaf below asked, then grandparent moved", {moveG, askL, moveG}, {true, false, true}},
        {"moved under another root, the old one moved, the new one moved",
         {[](Chain& c) { c.w->SetParent(c.q, false); }, moveG, moveQ},
         {true, false, true}},
        {"moved under a stale parent, then that parent's root moved",
         {[](Chain& c) {
              MoveG(c);
              c.w->SetParent(c.q, false);
              c.q->SetParent(c.p, false);
          },
          moveG, moveP, askP, moveG},
         {true, true, true, false, true}},
        {"another root moved", {moveQ, moveQ}, {false, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Engine engine;
        Scene& scene = engine.scenes().NewEmptyScene("Stamps");
        Chain c;
        c.g = &scene.CreateObject("G")->transform();
        c.p = &scene.CreateObject("P", c.g)->transform();
        c.w = &scene.CreateObject("W", c.p)->transform();
        c.l = &scene.CreateObject("L", c.w)->transform();
        c.q = &scene.CreateObject("Q")->transform();
        // Only W is asked between steps (and whatever a step asks): asking the others would
        // hide a stamp left behind.
        std::uint64_t last = c.w->worldStamp();
        std::vector<std::uint64_t> seen = {last};
        for (std::size_t i = 0; i < k.steps.size(); ++i) {
            SCOPED_TRACE(i);
            k.steps[i](c);
            const std::uint64_t now = c.w->worldStamp();
            EXPECT_EQ(now != last, k.changed[i]);
            if (now != last) seen.push_back(now);
            last = now;
        }
        for (const Transform* t : {c.g, c.p, c.l, c.q}) seen.push_back(t->worldStamp());
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a stamp was handed out twice";
    }
}

TEST(RegexUtf8, CountsCharactersNotBytes) {
    const char* names = "^[0-9a-zA-ZñÑáéíóúÁÉÍÓÚ]{3,10}$";
    EXPECT_TRUE(Regex::IsMatch("Ñandú10", names));
    EXPECT_TRUE(Regex::IsMatch("ÑÑÑÑÑÑÑÑÑÑ", names)); // 10 characters, 20 bytes
    EXPECT_FALSE(Regex::IsMatch("Ana Maria", names));
    EXPECT_FALSE(Regex::IsMatch("ab", names));
    EXPECT_FALSE(Regex::IsMatch("\xff\xfe\xfd", names)); // invalid UTF-8: no match, no error
    EXPECT_TRUE(Regex::IsMatch("Nivel_3N", "^[a-zA-Z_]+[0-9]+[A-Z]+"));
    EXPECT_FALSE(Regex::IsMatch("Nivel_3", "^[a-zA-Z_]+[0-9]+[A-Z]+"));
    EXPECT_FALSE(Regex("[unclosed").valid());
}

} // namespace
