#include "platform/physics/FixtureBuilder.hpp"

#include "platform/GameObject.hpp"
#include "platform/ScratchList.hpp"

#include "platform/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lb {

FixtureBuilder::FixtureBuilder(Collider2D& c, ColliderFixtures& fx, const float map[6])
    : c_(c), fx_(fx), map_(map) {}

void FixtureBuilder::Box(Vector2 center, Vector2 size) {
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    const Vector2 pts[4] = {center + Vector2{-hx, -hy}, center + Vector2{hx, -hy}, center + Vector2{hx, hy},
                            center + Vector2{-hx, hy}};
    Polygon(pts, 4);
}

void FixtureBuilder::Circle(Vector2 center, float radius) {
    const float scale = std::max(std::hypot(map_[0], map_[1]), std::hypot(map_[2], map_[3]));
    const float r = std::fabs(radius) * scale * kMetersPerUnit;
    if (!(r > b2_linearSlop * 0.5f)) return; // nothing left to collide with
    b2CircleShape shape;
    shape.m_p = ToBody(center);
    shape.m_radius = r;
    Add(shape, nullptr);
}

void FixtureBuilder::Polygon(const Vector2* points, int count) {
    if (!points || count < 3) return;
    // Scratch lists: a collider whose size follows an animation is rebuilt every few frames.
    ScratchList<Vector2> ptsList, piecePoints, pieceList, shrunkList;
    ScratchList<int> pieceEnds;
    std::vector<Vector2>& pts = *ptsList;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p = ToBody(points[i]);
        pts.push_back({p.x, p.y});
    }
    const float minArea = b2_linearSlop * b2_linearSlop;
    geom::ConvexPieceList pieces(*piecePoints, *pieceEnds);
    geom::ConvexPieces(pts, b2_linearSlop, minArea, pieces);
    std::vector<Vector2>& piece = *pieceList;
    std::vector<Vector2>& shrunk = *shrunkList;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        int n = 0;
        const Vector2* first = pieces.piece(k, n);
        piece.assign(first, first + n);
        b2Vec2 v[b2_maxPolygonVertices];
        for (int i = 0; i < n; ++i)
            v[i] = {piece[static_cast<size_t>(i)].x, piece[static_cast<size_t>(i)].y};
        b2PolygonShape nominal;
        nominal.Set(v, n);
        nominal.m_radius = 0;
        // Shrink by the solver's skin so the rounded, simulated outline matches the
        // drawn one; thin pieces take a thinner skin.
        const float skin = std::min(b2_polygonRadius, 0.5f * geom::AreaOverPerimeter(piece));
        b2PolygonShape sim;
        if (skin > 0 && geom::ShrinkConvex(piece, skin, shrunk)) {
            for (int i = 0; i < n; ++i)
                v[i] = {shrunk[static_cast<size_t>(i)].x, shrunk[static_cast<size_t>(i)].y};
            sim.Set(v, n);
            sim.m_radius = skin;
        } else {
            sim = nominal;
            sim.m_radius = 0;
        }
        Add(sim, &nominal);
    }
}

void FixtureBuilder::Edges(const Vector2* points, int count, bool loop) {
    if (!points || count < 2) return;
    ScratchList<Vector2> ptsList;
    std::vector<Vector2>& pts = *ptsList;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p = ToBody(points[i]);
        pts.push_back({p.x, p.y});
    }
    // Box2D rejects joints closer than its slop.
    geom::RemoveNearDuplicates(pts, 2.0f * b2_linearSlop, loop);
    if (pts.size() < 2) return;
    if (loop && pts.size() < 3) loop = false;
    // A chain collides from one side only; one chain each way collides from both and stays
    // smooth across its joints.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<b2Vec2> v;
        v.reserve(pts.size());
        for (const Vector2& p : pts)
            v.push_back({p.x, p.y});
        if (pass == 1) std::reverse(v.begin(), v.end());
        b2ChainShape chain;
        if (loop) {
            chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        } else {
            const b2Vec2 prev = v[0] + (v[0] - v[1]);
            const b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
            chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
        }
        chain.m_radius = 0; // the skin of the shapes resting on it is enough
        Add(chain, nullptr);
    }
    fx_.multipart = true;
}

b2Vec2 FixtureBuilder::ToBody(Vector2 p) const {
    p = p + c_.offset();
    const Vector2 q{map_[0] * p.x + map_[2] * p.y + map_[4], map_[1] * p.x + map_[3] * p.y + map_[5]};
    return ToB2(q);
}

void FixtureBuilder::Add(const b2Shape& shape, const b2PolygonShape* nominal) {
    if (fx_.count == static_cast<int>(fx_.pool.size())) fx_.pool.push_back(std::make_unique<FixtureEntry>());
    FixtureEntry& e = *fx_.pool[static_cast<size_t>(fx_.count)];
    e.collider = &c_;
    e.hasNominal = nominal != nullptr;
    e.oneWay = c_.oneWay() && !c_.isTrigger();
    e.up.Set(map_[2], map_[3]);
    if (e.up.Normalize() < 1e-6f) e.up.Set(0, 1);
    if (nominal) e.nominal = *nominal;
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f; // the body's mass is set from Rigidbody2D::mass afterwards
    def.friction = c_.friction();
    def.restitution = c_.bounciness();
    def.isSensor = c_.isTrigger();
    // The layer rides in the filter (our contact filter reads it; Box2D's group rule is not
    // used), so queries test it without reaching the collider's object.
    def.filter.groupIndex = static_cast<int16>(static_cast<int>(c_.gameObject().layer));
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
    e.fixture = fx_.body->CreateFixture(&def);
    ++fx_.count;
    if (fx_.count > 1 || shape.GetChildCount() > 1) fx_.multipart = true;
}

} // namespace lb
