#include "platform/physics/OneWayContacts.hpp"

#include <algorithm>

namespace lb {

namespace {

// How far under the top a shape may reach and still stand on it: the solver rests shapes
// about one slop deep, and a step onto a girder flush with the floor may be a hair lower.
constexpr float kStandDepth = 4 * b2_linearSlop;

struct Span {
    float min, max;
};

// The extent of a shape's child along a world direction.
Span Extent(const b2Shape& shape, int32 child, const b2Transform& xf, const b2Vec2& dir) {
    Span s{0, 0};
    auto take = [&](const b2Vec2& local, bool first) {
        const float d = b2Dot(b2Mul(xf, local), dir);
        if (first) {
            s = {d, d};
        } else {
            s.min = std::min(s.min, d);
            s.max = std::max(s.max, d);
        }
    };
    switch (shape.GetType()) {
    case b2Shape::e_circle: take(static_cast<const b2CircleShape&>(shape).m_p, true); break;
    case b2Shape::e_polygon: {
        const auto& p = static_cast<const b2PolygonShape&>(shape);
        for (int32 i = 0; i < p.m_count; ++i)
            take(p.m_vertices[i], i == 0);
        break;
    }
    case b2Shape::e_edge: {
        const auto& e = static_cast<const b2EdgeShape&>(shape);
        take(e.m_vertex1, true);
        take(e.m_vertex2, false);
        break;
    }
    case b2Shape::e_chain: {
        b2EdgeShape e;
        static_cast<const b2ChainShape&>(shape).GetChildEdge(&e, child);
        take(e.m_vertex1, true);
        take(e.m_vertex2, false);
        break;
    }
    default: break;
    }
    s.min -= shape.m_radius;
    s.max += shape.m_radius;
    return s;
}

bool IsOneWay(const b2Fixture* f) {
    return EntryOf(f)->oneWay;
}

} // namespace

bool OneWayContacts::Involves(const b2Contact& c) {
    const b2Fixture* a = c.GetFixtureA();
    const b2Fixture* b = c.GetFixtureB();
    if (a->IsSensor() || b->IsSensor()) return false; // a one-way fixture is never a sensor
    return IsOneWay(a) || IsOneWay(b);
}

bool OneWayContacts::Supports(const b2Contact& c) {
    const b2Fixture* a = c.GetFixtureA();
    const b2Fixture* b = c.GetFixtureB();
    const bool aIsOneWay = IsOneWay(a);
    const b2Fixture* floor = aIsOneWay ? a : b;
    const b2Fixture* other = aIsOneWay ? b : a;
    const int32 floorChild = aIsOneWay ? c.GetChildIndexA() : c.GetChildIndexB();
    const int32 otherChild = aIsOneWay ? c.GetChildIndexB() : c.GetChildIndexA();
    const b2Transform& fxf = floor->GetBody()->GetTransform();
    const b2Vec2 up = b2Mul(fxf.q, EntryOf(floor)->up);
    const float top = Extent(*floor->GetShape(), floorChild, fxf, up).max;
    // The whole body's lowest point: a head that rose through must not hang on the top
    // while the feet are still under it.
    const b2Body* body = other->GetBody();
    float bottom = Extent(*other->GetShape(), otherChild, body->GetTransform(), up).min;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            bottom = std::min(bottom, Extent(*f->GetShape(), i, body->GetTransform(), up).min);
    }
    if (bottom < top - kStandDepth) return false;
    // Touching its top, not reaching round its end from below.
    b2WorldManifold wm;
    c.GetWorldManifold(&wm);
    const b2Vec2 n = aIsOneWay ? wm.normal : -wm.normal; // from the one-way shape outwards
    return c.GetManifold()->pointCount == 0 || b2Dot(n, up) > 0;
}

bool OneWayContacts::Rising(const b2Contact& c) {
    const b2Fixture* a = c.GetFixtureA();
    const b2Fixture* b = c.GetFixtureB();
    const bool aIsOneWay = IsOneWay(a);
    const b2Body* floor = (aIsOneWay ? a : b)->GetBody();
    const b2Body* other = (aIsOneWay ? b : a)->GetBody();
    b2WorldManifold wm;
    c.GetWorldManifold(&wm);
    const b2Vec2 at = c.GetManifold()->pointCount > 0 ? wm.points[0] : other->GetWorldCenter();
    const b2Vec2 up = b2Mul(floor->GetTransform().q, EntryOf(aIsOneWay ? a : b)->up);
    return b2Dot(other->GetLinearVelocityFromWorldPoint(at) - floor->GetLinearVelocityFromWorldPoint(at), up) > 0;
}

bool OneWayContacts::Begin(b2Contact& c) {
    if (Supports(c)) return true;
    passing_.push_back(&c);
    return false;
}

bool OneWayContacts::PreSolve(b2Contact& c) {
    auto it = std::find(passing_.begin(), passing_.end(), &c);
    if (it == passing_.end()) return false;
    // Rising clear of the top is still passing: it turns solid once it comes down on it.
    if (!Rising(c) && Supports(c)) {
        *it = passing_.back();
        passing_.pop_back();
        return true;
    }
    c.SetEnabled(false);
    return false;
}

bool OneWayContacts::End(const b2Contact& c) {
    auto it = std::find(passing_.begin(), passing_.end(), &c);
    if (it == passing_.end()) return false;
    *it = passing_.back();
    passing_.pop_back();
    return true;
}

bool OneWayContacts::IsPassing(const b2Contact& c) const {
    return std::find(passing_.begin(), passing_.end(), &c) != passing_.end();
}

} // namespace lb
