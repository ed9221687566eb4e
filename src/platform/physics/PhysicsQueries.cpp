#include "platform/physics/PhysicsQueries.hpp"

#include "platform/GameObject.hpp"

#include <algorithm>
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

} // namespace

RaycastHit2D PhysicsQueries::Linecast(Vector2 from, Vector2 to, int layerMask) const {
    RaycastHit2D result;
    if (!Finite(from) || !Finite(to)) return result;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    const std::uint32_t mask = static_cast<std::uint32_t>(layerMask);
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
    LineQuery q{&bp, mask, ToB2(from), ToB2(to) - ToB2(from)};
    b2RayCastInput input;
    input.p1 = ToB2(from);
    input.p2 = ToB2(to);
    input.maxFraction = 1.0f;
    bp.RayCast(&q, input);
    if (!q.hit) return result;
    result.collider = q.hit;
    result.fraction = q.fraction;
    result.distance = q.fraction * length;
    if (q.inside) {
        result.point = from;
        result.normal = d * (-1.0f / length);
    } else {
        result.point = from + d * q.fraction;
        result.normal = {q.normal.x, q.normal.y};
    }
    return result;
}

Collider2D* PhysicsQueries::OverlapCircle(Vector2 center, float radius, int layerMask) const {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return nullptr;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2CircleShape circle;
    circle.m_radius = radius * kMetersPerUnit;
    ShapeQuery q{
        &bp, static_cast<std::uint32_t>(layerMask), &circle, b2Transform(ToB2(center), b2Rot(0)), {}};
    b2AABB box;
    circle.ComputeAABB(&box, q.probeXf, 0);
    bp.Query(&q, box);
    return q.found;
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
