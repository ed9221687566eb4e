#include "platform/physics/PhysicsQueries.hpp"

#include "platform/GameObject.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace lb {

namespace {

bool HasArea(const b2Shape* s) {
    return s->GetType() == b2Shape::e_circle || s->GetType() == b2Shape::e_polygon;
}

struct LineQuery {
    const b2BroadPhase* broadPhase;
    std::uint32_t mask;
    b2Vec2 start;
    b2Vec2 direction; // from start to end, not normalised
    Collider2D* hit = nullptr;
    float fraction = 1;
    b2Vec2 normal{0, 0};
    bool inside = false;

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        if (!(mask & LayerBit(proxy->fixture->GetFilterData().groupIndex))) return -1.0f;
        const FixtureEntry* e = EntryOf(proxy->fixture);
        const b2Transform& xf = proxy->fixture->GetBody()->GetTransform();
        // A line rising through a one-way collider passes it, as a body would: a look
        // upwards never finds a girder overhead, even from inside it.
        if (e->oneWay && b2Dot(direction, b2Mul(xf.q, e->up)) > 0)
            return -1.0f;
        const b2Shape* shape = e->QueryShape();
        // Ray casts do not report shapes they start in; a point test does.
        if (HasArea(shape) && shape->TestPoint(xf, start)) {
            hit = e->collider;
            fraction = 0;
            inside = true;
            return 0.0f; // nothing can be closer
        }
        b2RayCastOutput out;
        if (!shape->RayCast(&out, input, xf, proxy->childIndex)) return -1.0f;
        hit = e->collider;
        fraction = out.fraction;
        normal = out.normal;
        return out.fraction;
    }
};

struct ShapeQuery {
    const b2BroadPhase* broadPhase;
    std::uint32_t mask;
    const b2Shape* probe; // null: a point test at `at`
    b2Transform probeXf;
    b2Vec2 at;
    Collider2D* found = nullptr;
    std::vector<Collider2D*>* all = nullptr;

    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        if (!(mask & LayerBit(proxy->fixture->GetFilterData().groupIndex))) return true;
        const FixtureEntry* e = EntryOf(proxy->fixture);
        const b2Transform& xf = proxy->fixture->GetBody()->GetTransform();
        const b2Shape* shape = e->QueryShape();
        const bool overlaps = probe ? b2TestOverlap(probe, 0, shape, proxy->childIndex, probeXf, xf)
                                    : (HasArea(shape) && shape->TestPoint(xf, at));
        if (!overlaps) return true;
        if (!all) {
            found = e->collider;
            return false;
        }
        if (std::find(all->begin(), all->end(), e->collider) == all->end()) all->push_back(e->collider);
        return true;
    }
};

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Boxes are grown by this (metres) before the exact tests, so rounding in a box never hides
// a shape; a shape let through only costs its exact test.
constexpr float kSlack = 1e-3f;
// Hits closer than this (in fractions of the line) are told apart by the order the broad
// phase meets them in, which only the walk knows.
constexpr float kTie = 1e-5f;

PhysicsQueries::Mode g_mode = PhysicsQueries::Mode::Indexed;

b2AABB Grown(const b2AABB& box, float by) {
    b2AABB g;
    g.lowerBound = box.lowerBound - b2Vec2(by, by);
    g.upperBound = box.upperBound + b2Vec2(by, by);
    return g;
}

// The fixture keeps its broad-phase proxies to itself; a derived name may read them.
struct ProxiesOf : b2Fixture {
    static const b2FixtureProxy* Get(const b2Fixture& f, int32& count) {
        count = f.*(&ProxiesOf::m_proxyCount);
        return f.*(&ProxiesOf::m_proxies);
    }
};

// The box the broad phase holds for one child of the fixture; false when it holds none.
bool FatBox(const b2BroadPhase& bp, const FixtureEntry& e, int32 child, b2AABB& box) {
    int32 count = 0;
    const b2FixtureProxy* proxies = ProxiesOf::Get(*e.fixture, count);
    if (child >= count || proxies[child].proxyId == b2BroadPhase::e_nullProxy) return false;
    box = bp.GetFatAABB(proxies[child].proxyId);
    return true;
}

// Inside the box by the slack: the walk, clipped or not, reaches a shape through this point.
bool WellInside(const b2AABB& box, b2Vec2 p) {
    return p.x > box.lowerBound.x + kSlack && p.x < box.upperBound.x - kSlack && p.y > box.lowerBound.y + kSlack &&
           p.y < box.upperBound.y - kSlack;
}

RaycastHit2D MakeHit(Vector2 from, Vector2 d, float length, Collider2D* hit, float fraction, b2Vec2 normal,
                     bool inside) {
    RaycastHit2D result;
    result.collider = hit;
    result.fraction = fraction;
    result.distance = fraction * length;
    if (inside) {
        result.point = from;
        result.normal = d * (-1.0f / length);
    } else {
        result.point = from + d * fraction;
        result.normal = {normal.x, normal.y};
    }
    return result;
}

// How far the circle's centre lies outside the shape's outline (0 inside), for the shapes
// whose distance is quick to find; false for the others.
bool DistanceToShape(const b2Shape& shape, const b2Transform& xf, b2Vec2 center, float& distance) {
    if (shape.GetType() == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(shape);
        distance = std::max(0.0f, b2Distance(b2Mul(xf, c.m_p), center) - c.m_radius);
        return true;
    }
    if (shape.GetType() != b2Shape::e_polygon) return false;
    const auto& p = static_cast<const b2PolygonShape&>(shape);
    const b2Vec2 local = b2MulT(xf, center);
    bool outside = false;
    float best = b2_maxFloat;
    for (int32 i = 0; i < p.m_count; ++i) {
        const b2Vec2 a = p.m_vertices[i], b = p.m_vertices[i + 1 < p.m_count ? i + 1 : 0];
        if (b2Dot(p.m_normals[i], local - a) > 0) outside = true;
        const b2Vec2 ab = b - a;
        const float len2 = b2Dot(ab, ab);
        const float t = len2 > 0 ? b2Clamp(b2Dot(local - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, b2Distance(local, a + t * ab));
    }
    distance = outside ? std::max(0.0f, best - p.m_radius) : 0.0f;
    return true;
}

// Whether a circle overlaps a shape, as Box2D's overlap test decides it: by a quick distance
// when that is clear of the test's threshold by far more than either computation can err,
// else by the test itself.
bool CircleOverlaps(const b2CircleShape& circle, const b2Transform& circleXf, const b2Shape& shape, int32 child,
                    const b2Transform& xf) {
    constexpr float kBand = 1e-4f; // metres
    float distance = 0;
    if (DistanceToShape(shape, xf, circleXf.p, distance)) {
        const float margin = distance - circle.m_radius - 10.0f * b2_epsilon;
        if (margin > kBand) return false;
        if (margin < -kBand) return true;
    }
    return b2TestOverlap(&circle, 0, &shape, child, circleXf, xf);
}

bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SameHit(const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.collider == b.collider && SameBits(a.point.x, b.point.x) && SameBits(a.point.y, b.point.y) &&
           SameBits(a.normal.x, b.normal.x) && SameBits(a.normal.y, b.normal.y) &&
           SameBits(a.fraction, b.fraction) && SameBits(a.distance, b.distance);
}
bool SameHit(const Collider2D* a, const Collider2D* b) { return a == b; }

// One query by the mode: the index when it can tell, else the walk; Checked walks always and
// counts where the index's answer was not the walk's.
template <class T, class Walk, class Indexed> T Answer(PhysicsQueries::Counts& n, Walk walk, Indexed indexed) {
    if (g_mode == PhysicsQueries::Mode::Walk) return walk();
    T result{};
    if (g_mode == PhysicsQueries::Mode::Checked) {
        const T walked = walk();
        if (indexed(result)) {
            ++n.answered;
            if (!SameHit(result, walked)) ++n.differed;
        } else {
            ++n.walked;
        }
        return walked;
    }
    if (indexed(result)) {
        ++n.answered;
        return result;
    }
    ++n.walked;
    return walk();
}

} // namespace

void PhysicsQueries::SetMode(Mode m) {
    g_mode = m;
}

PhysicsQueries::Counts& PhysicsQueries::counts() {
    static Counts c;
    return c;
}

RaycastHit2D PhysicsQueries::Linecast(Vector2 from, Vector2 to, int layerMask) const {
    RaycastHit2D result;
    if (!Finite(from) || !Finite(to)) return result;
    const Vector2 d = to - from;
    const float length = d.Length();
    if (length * kMetersPerUnit < 1e-6f) {
        // No direction to cast along: only what the point lies in.
        if (Collider2D* c = OverlapPoint(from, layerMask)) {
            result.collider = c;
            result.point = from;
        }
        return result;
    }
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    return Answer<RaycastHit2D>(
        counts(), [&] { return LinecastWalk(from, to, mask); },
        [&](RaycastHit2D& out) { return LinecastIndexed(from, to, mask, out); });
}

RaycastHit2D PhysicsQueries::LinecastWalk(Vector2 from, Vector2 to, std::uint32_t mask) const {
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    const Vector2 d = to - from;
    const float length = d.Length();
    LineQuery q{&bp, mask, ToB2(from), ToB2(to) - ToB2(from)};
    b2RayCastInput input;
    input.p1 = ToB2(from);
    input.p2 = ToB2(to);
    input.maxFraction = 1.0f;
    bp.RayCast(&q, input);
    if (!q.hit) return {};
    return MakeHit(from, d, length, q.hit, q.fraction, q.normal, q.inside);
}

bool PhysicsQueries::LinecastIndexed(Vector2 from, Vector2 to, std::uint32_t mask, RaycastHit2D& out) const {
    // The walk's answer: the first shape it meets that holds the start; else the closest hit,
    // the last one met among equals. Every shape the line can touch is looked at here, so
    // when one shape holds the start, or one hit is the closest by a margin, and the walk is
    // sure to meet that shape, the order does not matter.
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    const b2Vec2 p1 = ToB2(from), p2 = ToB2(to);
    const b2Vec2 direction = p2 - p1;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.0f;
    b2AABB line;
    line.lowerBound = b2Min(p1, p2);
    line.upperBound = b2Max(p1, p2);
    line = Grown(line, kSlack);
    const FixtureEntry* inside = nullptr;
    int insideCount = 0;
    const FixtureEntry* best = nullptr;
    int32 bestChild = 0;
    float bestFraction = 0;
    b2Vec2 bestNormal(0, 0);
    bool tie = false;
    index_.ForEach(mask, line, [&](const FixtureEntry& e) {
        if (insideCount > 1) return;
        const b2Transform& xf = e.fixture->GetBody()->GetTransform();
        if (e.oneWay && b2Dot(direction, b2Mul(xf.q, e.up)) > 0) return;
        const b2Shape* shape = e.QueryShape();
        if (HasArea(shape) && shape->TestPoint(xf, p1)) {
            ++insideCount;
            inside = &e;
            return;
        }
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2RayCastOutput o;
            if (!shape->RayCast(&o, input, xf, child)) continue;
            if (!best || o.fraction < bestFraction) {
                tie = best && bestFraction - o.fraction <= kTie;
                best = &e;
                bestChild = child;
                bestFraction = o.fraction;
                bestNormal = o.normal;
            } else if (o.fraction - bestFraction <= kTie) {
                tie = true;
            }
        }
    });
    const Vector2 d = to - from;
    const float length = d.Length();
    b2AABB fat;
    if (insideCount > 1) return false;
    if (insideCount == 1) {
        // A cast starting on an edge stops the walk as well, before or after the shape.
        if (best && bestFraction <= kTie) return false;
        if (!FatBox(bp, *inside, 0, fat) || !WellInside(fat, p1)) return false;
        out = MakeHit(from, d, length, inside->collider, 0, {}, true);
        return true;
    }
    if (!best) {
        out = {};
        return true;
    }
    if (tie || !FatBox(bp, *best, bestChild, fat) || !WellInside(fat, p1 + bestFraction * direction)) return false;
    out = MakeHit(from, d, length, best->collider, bestFraction, bestNormal, false);
    return true;
}

Collider2D* PhysicsQueries::OverlapCircle(Vector2 center, float radius, int layerMask) const {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return nullptr;
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
    return Answer<Collider2D*>(
        counts(), [&] { return OverlapCircleWalk(center, radius, mask); },
        [&](Collider2D*& out) { return OverlapCircleIndexed(center, radius, mask, out); });
}

Collider2D* PhysicsQueries::OverlapCircleWalk(Vector2 center, float radius, std::uint32_t mask) const {
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2CircleShape circle;
    circle.m_radius = radius * kMetersPerUnit;
    ShapeQuery q{&bp, mask, &circle, b2Transform(ToB2(center), b2Rot(0)), {}};
    b2AABB box;
    circle.ComputeAABB(&box, q.probeXf, 0);
    bp.Query(&q, box);
    return q.found;
}

bool PhysicsQueries::OverlapCircleIndexed(Vector2 center, float radius, std::uint32_t mask, Collider2D*& out) const {
    // The walk answers with the first overlapping shape it meets: when every shape it can
    // meet that overlaps belongs to one collider, that collider is its answer in any order.
    // It meets exactly the shapes whose broad-phase box overlaps the circle's box.
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2CircleShape circle;
    circle.m_radius = radius * kMetersPerUnit;
    const b2Transform probeXf(ToB2(center), b2Rot(0));
    b2AABB box;
    circle.ComputeAABB(&box, probeXf, 0);
    const b2AABB loose = Grown(box, kSlack);
    Collider2D* found = nullptr;
    bool several = false;
    index_.ForEach(mask, loose, [&](const FixtureEntry& e) {
        if (several) return;
        const b2Transform& xf = e.fixture->GetBody()->GetTransform();
        const b2Shape* shape = e.QueryShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB fat;
            if (!FatBox(bp, e, child, fat) || !b2TestOverlap(fat, box)) continue;
            if (!CircleOverlaps(circle, probeXf, *shape, child, xf)) continue;
            if (found && found != e.collider) several = true;
            found = e.collider;
            break;
        }
    });
    if (several) return false;
    out = found;
    return true;
}

int PhysicsQueries::OverlapCircleAll(Vector2 center, float radius, int layerMask,
                                     std::vector<Collider2D*>& out) const {
    out.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return 0;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2CircleShape circle;
    circle.m_radius = radius * kMetersPerUnit;
    ShapeQuery q{
        &bp, static_cast<std::uint32_t>(layerMask), &circle, b2Transform(ToB2(center), b2Rot(0)), {}};
    q.all = &out;
    b2AABB box;
    circle.ComputeAABB(&box, q.probeXf, 0);
    bp.Query(&q, box);
    return static_cast<int>(out.size());
}

Collider2D* PhysicsQueries::OverlapPoint(Vector2 point, int layerMask) const {
    if (!Finite(point)) return nullptr;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    ShapeQuery q{&bp, static_cast<std::uint32_t>(layerMask), nullptr, b2Transform(), ToB2(point)};
    b2AABB box;
    box.lowerBound = q.at;
    box.upperBound = q.at;
    bp.Query(&q, box);
    return q.found;
}

bool PhysicsQueries::ColliderOverlapsPoint(const Collider2D& c, Vector2 point) {
    if (!c.world_ || !c.fx_->body || !Finite(point)) return false;
    const b2Vec2 p = ToB2(point);
    for (int i = 0; i < c.fx_->count; ++i) {
        const FixtureEntry& e = *c.fx_->pool[static_cast<size_t>(i)];
        const b2Shape* s = e.QueryShape();
        if (HasArea(s) && s->TestPoint(e.fixture->GetBody()->GetTransform(), p)) return true;
    }
    return false;
}

Bounds2D PhysicsQueries::ColliderBounds(const Collider2D& c) {
    const Vector2 at = c.transform().position().xy();
    if (!c.world_ || !c.fx_->body || c.fx_->count == 0) return {at, at};
    b2AABB total;
    total.lowerBound.Set(0, 0);
    total.upperBound.Set(0, 0);
    bool any = false;
    for (int i = 0; i < c.fx_->count; ++i) {
        const FixtureEntry& e = *c.fx_->pool[static_cast<size_t>(i)];
        const b2Shape* s = e.QueryShape();
        for (int32 k = 0; k < s->GetChildCount(); ++k) {
            b2AABB box;
            s->ComputeAABB(&box, e.fixture->GetBody()->GetTransform(), k);
            if (!any)
                total = box;
            else
                total.Combine(box);
            any = true;
        }
    }
    return {FromB2(total.lowerBound), FromB2(total.upperBound)};
}

} // namespace lb
