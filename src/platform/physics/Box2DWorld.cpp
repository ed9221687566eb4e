#include "platform/physics/Box2DWorld.hpp"

#include "platform/GameObject.hpp"
#include "platform/Transform.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

// ---------------------------------------------------------------------------------------
// Contact records

struct Box2DWorld::RawContact {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    std::weak_ptr<char> aLife, bLife;
    int delta = 0; // +1 a fixture contact began touching, -1 it ended
    bool trigger = false;
    std::uint32_t seq = 0;
    // Solid contacts, when they begin: seen from a to b.
    Vector2 relativeVelocity{}; // b's velocity minus a's
    Vector2 normal{};           // from a towards b
    int points = 0;
    Vector2 point[2];
    float separation[2] = {0, 0};
};

struct Box2DWorld::PendingEvent {
    std::uint32_t first = 0; // index of the pair's first record (its orientation and order)
    std::uint32_t data = 0;  // index of its last "began" record (collision data)
    bool enter = false;
};

namespace {

FixtureEntry* EntryOf(const b2Fixture* f) {
    return reinterpret_cast<FixtureEntry*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

std::uint32_t LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

// Identifies a transform chain and the version of every link, so a change anywhere along
// it (a move, a turn, a new parent) is seen without recomputing world poses. Stops before
// `stop`; `reached` tells whether `stop` was on the chain.
std::uint64_t ChainSig(const Transform* t, const Transform* stop = nullptr, bool* reached = nullptr) {
    std::uint64_t h = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent()) {
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t))) * 1099511628211ull;
        h = (h ^ t->version()) * 1099511628211ull;
    }
    if (reached) *reached = (t == stop);
    return h;
}

int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// The world pose a 2D body sees: x, y and the spin about z.
void FramePose(const Transform& t, Vector2& pos, float& degrees) {
    pos = t.position().xy();
    degrees = t.rotation().ZAngle();
}

bool Near(const float* a, const float* b, int n, float eps) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > eps) return false;
    return true;
}

Vector2 Rotate(Vector2 v, float c, float s) { return {c * v.x - s * v.y, s * v.x + c * v.y}; }

} // namespace

// ---------------------------------------------------------------------------------------
// Shapes: collider outlines in collider-local units become fixtures on the body.

class Box2DWorld::FixtureBuilder final : public ShapeSink {
public:
    FixtureBuilder(Collider2D& c, ColliderFixtures& fx, const float map[6]) : c_(c), fx_(fx), map_(map) {}

    void Box(Vector2 center, Vector2 size) override {
        const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
        const Vector2 pts[4] = {center + Vector2{-hx, -hy}, center + Vector2{hx, -hy}, center + Vector2{hx, hy},
                                center + Vector2{-hx, hy}};
        Polygon(pts, 4);
    }

    void Circle(Vector2 center, float radius) override {
        const float scale = std::max(std::hypot(map_[0], map_[1]), std::hypot(map_[2], map_[3]));
        const float r = std::fabs(radius) * scale * kMetersPerUnit;
        if (!(r > b2_linearSlop * 0.5f)) return; // nothing left to collide with
        b2CircleShape shape;
        shape.m_p = ToBody(center);
        shape.m_radius = r;
        Add(shape, nullptr);
    }

    void Polygon(const Vector2* points, int count) override {
        if (!points || count < 3) return;
        std::vector<Vector2> pts;
        pts.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const b2Vec2 p = ToBody(points[i]);
            pts.push_back({p.x, p.y});
        }
        const float minArea = b2_linearSlop * b2_linearSlop;
        for (const std::vector<Vector2>& piece : geom::ConvexPieces(std::move(pts), b2_linearSlop, minArea)) {
            b2Vec2 v[b2_maxPolygonVertices];
            const int n = static_cast<int>(piece.size());
            for (int i = 0; i < n; ++i) v[i] = {piece[static_cast<size_t>(i)].x, piece[static_cast<size_t>(i)].y};
            b2PolygonShape nominal;
            nominal.Set(v, n);
            nominal.m_radius = 0;
            // Shrink by the solver's skin so the rounded, simulated outline matches the
            // drawn one; thin pieces take a thinner skin.
            const float skin = std::min(b2_polygonRadius, 0.5f * geom::AreaOverPerimeter(piece));
            std::vector<Vector2> shrunk;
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

    void Edges(const Vector2* points, int count, bool loop) override {
        if (!points || count < 2) return;
        std::vector<Vector2> pts;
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
            for (const Vector2& p : pts) v.push_back({p.x, p.y});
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

private:
    b2Vec2 ToBody(Vector2 p) const {
        p = p + c_.offset();
        const Vector2 q{map_[0] * p.x + map_[2] * p.y + map_[4], map_[1] * p.x + map_[3] * p.y + map_[5]};
        return ToB2(q);
    }

    void Add(const b2Shape& shape, const b2PolygonShape* nominal) {
        if (fx_.count == static_cast<int>(fx_.pool.size())) fx_.pool.push_back(std::make_unique<FixtureEntry>());
        FixtureEntry& e = *fx_.pool[static_cast<size_t>(fx_.count)];
        e.collider = &c_;
        e.hasNominal = nominal != nullptr;
        if (nominal) e.nominal = *nominal;
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1.0f; // the body's mass is set from Rigidbody2D::mass afterwards
        def.friction = c_.friction();
        def.restitution = c_.bounciness();
        def.isSensor = c_.isTrigger();
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
        e.fixture = fx_.body->CreateFixture(&def);
        ++fx_.count;
        if (fx_.count > 1 || shape.GetChildCount() > 1) fx_.multipart = true;
    }

    Collider2D& c_;
    ColliderFixtures& fx_;
    const float* map_;
};

// ---------------------------------------------------------------------------------------

Box2DWorld::Box2DWorld(const PhysicsSettings& settings) : settings_(settings), world_(ToB2(settings.gravity)) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    world_.SetAllowSleeping(true);
}

Box2DWorld::~Box2DWorld() {
    // Components outliving the world (an engine torn down without its scenes) must not reach it.
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->attached_ = nullptr;
        if (c->fx_) {
            c->fx_->body = nullptr;
            c->fx_->count = 0;
        }
    }
}

void Box2DWorld::SetGravity(Vector2 g) {
    settings_.gravity = g;
    world_.SetGravity(ToB2(g));
}

void Box2DWorld::SetLayersCollide(int a, int b, bool collide) {
    settings_.SetLayersCollide(a, b, collide);
    // Pairs already found keep their contact until refiltered.
    for (Collider2D* c : colliders_) {
        const int l = c->fx_->layer;
        if (l != a && l != b) continue;
        for (int i = 0; i < c->fx_->count; ++i) c->fx_->pool[static_cast<size_t>(i)]->fixture->Refilter();
    }
}

// ---------------------------------------------------------------------------------------
// Bodies

void Box2DWorld::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    Transform& t = rb.transform();
    Vector2 pos;
    float deg;
    FramePose(t, pos, deg);
    b2BodyDef def;
    def.type = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    def.position = ToB2(pos);
    def.angle = deg * kDeg2Rad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world_.CreateBody(&def);
    rb.world_ = this;
    rb.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    rb.chainSig_ = ChainSig(&t);
    rb.seenPosition_ = pos;
    rb.seenAngle_ = deg;
    rb.lastX_ = def.position.x;
    rb.lastY_ = def.position.y;
    rb.lastAngle_ = def.angle;
    float map[6];
    ColliderMap(rb, t, map); // the body object's own mirroring and scale
    std::copy(map, map + 4, rb.linear_);

    // Colliders below that were on their own (or on a body further up) now belong here.
    for (Collider2D* c : rb.gameObject().GetComponentsInChildren<Collider2D>()) {
        if (c->world_ == this && c->attached_ != &rb && FindBodyFor(*c) == &rb) {
            Detach(*c);
            Attach(*c);
        }
    }
    RefreshMass(rb);
}

void Box2DWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    scratchColliders_ = rb.colliders_;
    for (Collider2D* c : scratchColliders_) Detach(*c);
    world_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    const int i = rb.index_;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->index_ = i;
    bodies_.pop_back();
    rb.index_ = -1;
    rb.world_ = nullptr;
    rb.moveTarget_ = false;
    // Its colliders fall to the next body up, or to bodies of their own.
    for (Collider2D* c : scratchColliders_)
        if (c->world_ == this) Attach(*c);
}

void Box2DWorld::ApplyBodySettings(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    const b2BodyType type = rb.bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                            : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                         : b2_staticBody;
    if (b->GetType() != type) b->SetType(type);
    b->SetGravityScale(rb.gravityScale_);
    b->SetLinearDamping(rb.linearDrag_);
    b->SetAngularDamping(rb.angularDrag_);
    if (b->IsFixedRotation() != rb.freezeRotation_) b->SetFixedRotation(rb.freezeRotation_);
    if (b->IsEnabled() != rb.simulated_) b->SetEnabled(rb.simulated_);
    RefreshMass(rb);
}

void Box2DWorld::RefreshMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Shapes give the centre and the spread of the mass; Rigidbody2D::mass gives the amount.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float m = rb.mass_;
    if (md.mass > 0) {
        const float c2 = b2Dot(md.center, md.center);
        const float centralI = md.I - md.mass * c2;
        md.I = centralI * (m / md.mass) + m * c2;
        md.mass = m;
    } else {
        md.mass = m;
        md.center.SetZero();
        md.I = 0;
    }
    b->SetMassData(&md);
}

void Box2DWorld::Teleport(Rigidbody2D& rb, Vector2 position, float degrees) {
    if (!rb.body_) return;
    rb.body_->SetTransform(ToB2(position), degrees * kDeg2Rad);
    if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
}

// ---------------------------------------------------------------------------------------
// Colliders

Rigidbody2D* Box2DWorld::FindBodyFor(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->body_ && rb->world_ == this) return rb;
    }
    return nullptr;
}

void Box2DWorld::ColliderMap(const Component& c, const Transform& frame, float map[6]) const {
    Vector2 fp;
    float fdeg;
    FramePose(frame, fp, fdeg);
    const float cs = std::cos(-fdeg * kDeg2Rad), sn = std::sin(-fdeg * kDeg2Rad);
    const Transform& t = c.transform();
    const Vector2 o = t.TransformPoint({0, 0, 0}).xy();
    const Vector2 ax = t.TransformPoint({1, 0, 0}).xy() - o;
    const Vector2 ay = t.TransformPoint({0, 1, 0}).xy() - o;
    const Vector2 lx = Rotate(ax, cs, sn), ly = Rotate(ay, cs, sn), lo = Rotate(o - fp, cs, sn);
    map[0] = lx.x;
    map[1] = lx.y;
    map[2] = ly.x;
    map[3] = ly.y;
    map[4] = lo.x;
    map[5] = lo.y;
}

void Box2DWorld::AddCollider(Collider2D& c) {
    if (c.world_) return;
    if (!c.fx_) c.fx_ = std::make_unique<ColliderFixtures>();
    c.world_ = this;
    c.fx_->index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    Attach(c);
}

void Box2DWorld::RemoveCollider(Collider2D& c) {
    if (c.world_ != this) return;
    Detach(c);
    const int i = c.fx_->index;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->fx_->index = i;
    colliders_.pop_back();
    c.fx_->index = -1;
    c.world_ = nullptr;
}

void Box2DWorld::Attach(Collider2D& c) {
    ColliderFixtures& fx = *c.fx_;
    float map[6];
    Rigidbody2D* rb = FindBodyFor(c);
    if (rb) {
        c.attached_ = rb;
        rb->colliders_.push_back(&c);
        fx.body = rb->body_;
        fx.ownBody = false;
        fx.tracked = &rb->gameObject() != &c.gameObject();
        fx.chainSig = ChainSig(&c.transform(), &rb->transform());
        ColliderMap(c, rb->transform(), map);
    } else {
        Vector2 pos;
        float deg;
        FramePose(c.transform(), pos, deg);
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pos);
        def.angle = deg * kDeg2Rad;
        fx.body = world_.CreateBody(&def);
        fx.ownBody = true;
        fx.tracked = true;
        fx.ownPosition = pos;
        fx.ownAngle = deg;
        fx.chainSig = ChainSig(&c.transform());
        ColliderMap(c, c.transform(), map);
    }
    fx.layer = c.gameObject().layer;
    BuildFixtures(c, map);
    if (rb) RefreshMass(*rb);
}

void Box2DWorld::Detach(Collider2D& c) {
    ColliderFixtures* fx = c.fx_.get();
    if (!fx || !fx->body) return;
    DestroyFixtures(c);
    if (fx->ownBody) {
        world_.DestroyBody(fx->body);
    } else if (Rigidbody2D* rb = c.attached_) {
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        RefreshMass(*rb);
    }
    fx->body = nullptr;
    fx->ownBody = false;
    fx->tracked = false;
    c.attached_ = nullptr;
}

void Box2DWorld::BuildFixtures(Collider2D& c, const float map[6]) {
    ColliderFixtures& fx = *c.fx_;
    std::copy(map, map + 6, fx.map);
    fx.multipart = false;
    FixtureBuilder builder(c, fx, map);
    c.DescribeShape(builder);
}

void Box2DWorld::DestroyFixtures(Collider2D& c) {
    ColliderFixtures& fx = *c.fx_;
    for (int i = 0; i < fx.count; ++i) {
        FixtureEntry& e = *fx.pool[static_cast<size_t>(i)];
        if (e.fixture) fx.body->DestroyFixture(e.fixture);
        e.fixture = nullptr;
    }
    fx.count = 0;
}

void Box2DWorld::RebuildCollider(Collider2D& c) {
    if (c.world_ != this || !c.fx_->body) return;
    float map[6];
    ColliderMap(c, c.attached_ ? c.attached_->transform() : c.transform(), map);
    DestroyFixtures(c);
    BuildFixtures(c, map);
    if (c.attached_) RefreshMass(*c.attached_);
}

void Box2DWorld::RebuildAttached(Rigidbody2D& rb) {
    scratchColliders_ = rb.colliders_;
    for (Collider2D* c : scratchColliders_) RebuildCollider(*c);
}

void Box2DWorld::ApplyColliderMaterial(Collider2D& c) {
    if (c.world_ != this) return;
    // A change of trigger kind is a new shape for the contact bookkeeping.
    for (int i = 0; i < c.fx_->count; ++i) {
        b2Fixture* f = c.fx_->pool[static_cast<size_t>(i)]->fixture;
        if (f->IsSensor() != c.isTrigger()) {
            RebuildCollider(c);
            return;
        }
        f->SetFriction(c.friction());
        f->SetRestitution(c.bounciness());
    }
}

// ---------------------------------------------------------------------------------------
// The step

void Box2DWorld::Step(float dt) {
    SyncBeforeStep(dt);
    world_.Step(dt, 8, 3);
    WriteBack();
    DeliverEvents();
}

void Box2DWorld::SyncBeforeStep(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = rb->transform();
        const std::uint64_t sig = ChainSig(&t);
        if (sig != rb->chainSig_) {
            // Game code (or a moving parent) touched the transform since physics last wrote it.
            rb->chainSig_ = sig;
            Vector2 pos;
            float deg;
            FramePose(t, pos, deg);
            if (pos != rb->seenPosition_ || deg != rb->seenAngle_) {
                rb->seenPosition_ = pos;
                rb->seenAngle_ = deg;
                Teleport(*rb, pos, deg);
                rb->lastX_ = rb->body_->GetPosition().x;
                rb->lastY_ = rb->body_->GetPosition().y;
                rb->lastAngle_ = rb->body_->GetAngle();
            }
            float map[6];
            ColliderMap(*rb, t, map);
            if (!Near(map, rb->linear_, 4, 1e-4f)) {
                // A turn about the vertical axis or a new scale: the shapes change.
                std::copy(map, map + 4, rb->linear_);
                RebuildAttached(*rb);
            }
        }
        if (rb->moveTarget_) {
            rb->velocityBeforeMove_ = FromB2(rb->body_->GetLinearVelocity());
            const b2Vec2 delta = ToB2(rb->moveTo_) - rb->body_->GetPosition();
            rb->body_->SetLinearVelocity((1.0f / dt) * delta);
            rb->body_->SetAwake(true);
        }
    }

    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        ColliderFixtures& fx = *c.fx_;
        const int layer = c.gameObject().layer;
        if (layer != fx.layer) {
            fx.layer = layer;
            for (int k = 0; k < fx.count; ++k) fx.pool[static_cast<size_t>(k)]->fixture->Refilter();
        }
        if (!fx.tracked || !fx.body) continue;
        if (fx.ownBody) {
            const std::uint64_t sig = ChainSig(&c.transform());
            if (sig == fx.chainSig) continue;
            fx.chainSig = sig;
            if (FindBodyFor(c)) { // it now lies under a body: it becomes part of it
                Detach(c);
                Attach(c);
                continue;
            }
            Vector2 pos;
            float deg;
            FramePose(c.transform(), pos, deg);
            float map[6];
            ColliderMap(c, c.transform(), map);
            if (!Near(map, fx.map, 4, 1e-4f)) {
                fx.ownPosition = pos;
                fx.ownAngle = deg;
                fx.body->SetTransform(ToB2(pos), deg * kDeg2Rad);
                DestroyFixtures(c);
                BuildFixtures(c, map);
            } else if (pos != fx.ownPosition || deg != fx.ownAngle) {
                fx.ownPosition = pos;
                fx.ownAngle = deg;
                fx.body->SetTransform(ToB2(pos), deg * kDeg2Rad);
            }
        } else {
            bool reached = false;
            const std::uint64_t sig = ChainSig(&c.transform(), &c.attached_->transform(), &reached);
            if (reached && sig == fx.chainSig) continue;
            fx.chainSig = sig;
            if (!reached || FindBodyFor(c) != c.attached_) {
                Detach(c);
                Attach(c);
                continue;
            }
            float map[6];
            ColliderMap(c, c.attached_->transform(), map);
            if (!Near(map, fx.map, 6, 1e-4f)) RebuildCollider(c);
        }
    }
}

void Box2DWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->moveTarget_) continue;
        rb->moveTarget_ = false;
        if (rb->body_->GetType() == b2_kinematicBody)
            rb->body_->SetTransform(ToB2(rb->moveTo_), rb->body_->GetAngle()); // exactly there
        rb->body_->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
    }
    // Parents first, so a body under a moving body ends where its own simulation put it.
    parented_.clear();
    for (Rigidbody2D* rb : bodies_) {
        if (rb->body_->GetType() == b2_staticBody || !rb->body_->IsEnabled()) continue;
        if (rb->transform().parent()) parented_.push_back({Depth(&rb->transform()), rb});
        else WriteBody(*rb, false);
    }
    if (parented_.empty()) return;
    std::sort(parented_.begin(), parented_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first || (a.first == b.first && a.second->index_ < b.second->index_); });
    for (auto& [depth, rb] : parented_) WriteBody(*rb, true);
}

void Box2DWorld::WriteBody(Rigidbody2D& rb, bool checkChain) {
    const b2Transform& xf = rb.body_->GetTransform();
    const float angle = rb.body_->GetAngle();
    const bool moved = xf.p.x != rb.lastX_ || xf.p.y != rb.lastY_ || angle != rb.lastAngle_;
    Transform& t = rb.transform();
    if (!moved && (!checkChain || ChainSig(&t) == rb.chainSig_)) return;
    if (angle != rb.lastAngle_) {
        // Only the spin about z comes from the body; a facing half-turn stays as it is.
        const float delta = angle * kRad2Deg - rb.seenAngle_;
        t.SetRotation(Quaternion::AngleAxis(delta, {0, 0, 1}) * t.rotation());
    }
    const Vector2 p = FromB2(xf.p);
    t.SetPosition({p.x, p.y, t.position().z});
    FramePose(t, rb.seenPosition_, rb.seenAngle_);
    rb.lastX_ = xf.p.x;
    rb.lastY_ = xf.p.y;
    rb.lastAngle_ = angle;
    rb.chainSig_ = ChainSig(&t);
}

// ---------------------------------------------------------------------------------------
// Contacts

bool Box2DWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const int la = EntryOf(a)->collider->gameObject().layer;
    const int lb = EntryOf(b)->collider->gameObject().layer;
    return (settings_.CollisionMask(la) & LayerBit(lb)) != 0;
}

void Box2DWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    RawContact& r = raw_.emplace_back();
    r.a = EntryOf(fa)->collider;
    r.b = EntryOf(fb)->collider;
    r.aLife = r.a->LifeToken();
    r.bLife = r.b->LifeToken();
    r.delta = +1;
    r.trigger = fa->IsSensor() || fb->IsSensor();
    r.seq = seq_++;
    if (r.trigger) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    r.points = std::min(contact->GetManifold()->pointCount, 2);
    r.normal = {wm.normal.x, wm.normal.y};
    b2Vec2 at = fa->GetBody()->GetWorldCenter();
    for (int i = 0; i < r.points; ++i) {
        r.point[i] = FromB2(wm.points[i]);
        r.separation[i] = wm.separations[i] * kUnitsPerMeter;
    }
    if (r.points > 0) at = wm.points[0];
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
    r.relativeVelocity = FromB2(vb - va);
}

void Box2DWorld::EndContact(b2Contact* contact) {
    RawContact& r = raw_.emplace_back();
    r.a = EntryOf(contact->GetFixtureA())->collider;
    r.b = EntryOf(contact->GetFixtureB())->collider;
    r.aLife = r.a->LifeToken();
    r.bLife = r.b->LifeToken();
    r.delta = -1;
    r.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    r.seq = seq_++;
}

int Box2DWorld::CountTouching(Collider2D& a, Collider2D& b) const {
    // Walk the contacts of the side more likely to have few (a moving body rather than the
    // level geometry).
    Collider2D* near = &a;
    if (a.fx_ && a.fx_->body && a.fx_->body->GetType() == b2_staticBody) near = &b;
    if (!near->fx_ || !near->fx_->body || near->fx_->count == 0) return 0;
    Collider2D* far = near == &a ? &b : &a;
    int n = 0;
    for (const b2ContactEdge* e = near->fx_->body->GetContactList(); e; e = e->next) {
        const b2Contact* k = e->contact;
        if (!k->IsTouching()) continue;
        const Collider2D* ca = EntryOf(k->GetFixtureA())->collider;
        const Collider2D* cb = EntryOf(k->GetFixtureB())->collider;
        if ((ca == near && cb == far) || (ca == far && cb == near)) ++n;
    }
    return n;
}

void Box2DWorld::DeliverEvents() {
    if (raw_.empty()) return;
    // Records made while delivering (a callback disabling a collider) wait for the next step.
    delivering_.swap(raw_);
    raw_.clear();

    // Net the records of each collider pair: a shape rebuilt in place (a turn, a new parent)
    // loses and regains its contacts without anything entering or leaving, and a pair that
    // touches through several fixtures enters once and leaves once.
    order_.clear();
    for (std::uint32_t i = 0; i < delivering_.size(); ++i)
        if (!delivering_[i].aLife.expired() && !delivering_[i].bLife.expired()) order_.push_back(i);
    auto key = [&](std::uint32_t i) {
        const RawContact& r = delivering_[i];
        return std::make_pair(std::min(r.a, r.b), std::max(r.a, r.b));
    };
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) {
        const auto kx = key(x), ky = key(y);
        return kx < ky || (kx == ky && x < y);
    });
    pending_.clear();
    for (size_t g = 0; g < order_.size();) {
        size_t end = g;
        int sum = 0;
        std::uint32_t lastBegin = order_[g];
        while (end < order_.size() && key(order_[end]) == key(order_[g])) {
            const RawContact& r = delivering_[order_[end]];
            sum += r.delta;
            if (r.delta > 0) lastBegin = order_[end];
            ++end;
        }
        const RawContact& first = delivering_[order_[g]];
        bool enter = sum > 0, exit = sum < 0;
        if (first.a->fx_->multipart || first.b->fx_->multipart) {
            const int after = CountTouching(*first.a, *first.b);
            const int before = after - sum;
            enter = before <= 0 && after > 0;
            exit = before > 0 && after <= 0;
        }
        if (enter || exit) pending_.push_back({order_[g], lastBegin, enter});
        g = end;
    }
    // Deliver in the order the contacts happened, so runs are repeatable.
    std::sort(pending_.begin(), pending_.end(), [](const PendingEvent& x, const PendingEvent& y) { return x.first < y.first; });
    for (const PendingEvent& e : pending_) Deliver(e);
    delivering_.clear();
}

namespace {

// Calls fn on every live behaviour of the object, and of the body's object when different,
// while the colliders involved still exist: a callback may destroy or disable anything.
template <class Fn>
void ForReceivers(Collider2D& self, const std::weak_ptr<char>& selfLife, const std::weak_ptr<char>& otherLife,
                  Fn&& fn) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
    std::weak_ptr<char> lives[2] = {objects[0]->LifeToken(), objects[1] ? objects[1]->LifeToken() : std::weak_ptr<char>{}};
    for (int k = 0; k < 2; ++k) {
        if (!objects[k]) continue;
        for (size_t i = 0;; ++i) {
            if (lives[k].expired() || selfLife.expired() || otherLife.expired()) return;
            const auto& comps = objects[k]->components();
            if (i >= comps.size()) break;
            auto* b = dynamic_cast<Behaviour*>(comps[i].get());
            if (b && b->isActiveAndEnabled()) fn(*b);
        }
    }
}

} // namespace

void Box2DWorld::Deliver(const PendingEvent& e) {
    const RawContact& r = delivering_[e.first];
    const RawContact& d = delivering_[e.data];
    const bool flip = d.a != r.a; // data recorded the other way round
    for (int side = 0; side < 2; ++side) {
        Collider2D& self = side == 0 ? *r.a : *r.b;
        Collider2D& other = side == 0 ? *r.b : *r.a;
        const std::weak_ptr<char>& selfLife = side == 0 ? r.aLife : r.bLife;
        const std::weak_ptr<char>& otherLife = side == 0 ? r.bLife : r.aLife;
        if (selfLife.expired() || otherLife.expired()) return;
        // An entry is stale once either side has left the simulation since (a callback
        // disabled it): neither the entry nor the exit recorded on leaving is reported.
        if (e.enter && (!self.hasShape() || !other.hasShape())) {
            for (RawContact& later : raw_)
                if (later.delta < 0 && ((later.a == &self && later.b == &other) || (later.a == &other && later.b == &self)))
                    later.delta = 0;
            return;
        }
        if (r.trigger) {
            if (e.enter) ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnTriggerEnter2D(other); });
            else ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnTriggerExit2D(other); });
            continue;
        }
        Collision2D col;
        col.collider = &other;
        col.otherCollider = &self;
        col.rigidbody = other.attachedRigidbody();
        col.otherRigidbody = self.attachedRigidbody();
        if (e.enter) {
            // Seen from `self`: the record's a is self when (side == 0) != flip.
            const bool selfIsA = (side == 0) != flip;
            col.relativeVelocity = selfIsA ? d.relativeVelocity : -d.relativeVelocity;
            const Vector2 n = selfIsA ? -d.normal : d.normal; // from the incoming towards self
            col.contactCount = d.points;
            for (int i = 0; i < d.points; ++i) col.contacts[i] = {d.point[i], n, d.separation[i]};
            ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnCollisionEnter2D(col); });
        } else {
            ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnCollisionExit2D(col); });
        }
    }
}

// ---------------------------------------------------------------------------------------
// Queries

namespace {

bool HasArea(const b2Shape* s) { return s->GetType() == b2Shape::e_circle || s->GetType() == b2Shape::e_polygon; }

struct LineQuery {
    const b2BroadPhase* broadPhase;
    std::uint32_t mask;
    b2Vec2 start;
    Collider2D* hit = nullptr;
    float fraction = 1;
    b2Vec2 normal{0, 0};
    bool inside = false;

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        const FixtureEntry* e = EntryOf(proxy->fixture);
        if (!(mask & LayerBit(e->collider->gameObject().layer))) return -1.0f;
        const b2Transform& xf = proxy->fixture->GetBody()->GetTransform();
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
        const FixtureEntry* e = EntryOf(proxy->fixture);
        if (!(mask & LayerBit(e->collider->gameObject().layer))) return true;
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

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

RaycastHit2D Box2DWorld::Linecast(Vector2 from, Vector2 to, int layerMask) const {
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
    LineQuery q{&bp, mask, ToB2(from)};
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

Collider2D* Box2DWorld::OverlapCircle(Vector2 center, float radius, int layerMask) const {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return nullptr;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2CircleShape circle;
    circle.m_radius = radius * kMetersPerUnit;
    ShapeQuery q{&bp, static_cast<std::uint32_t>(layerMask), &circle, b2Transform(ToB2(center), b2Rot(0)), {}};
    b2AABB box;
    circle.ComputeAABB(&box, q.probeXf, 0);
    bp.Query(&q, box);
    return q.found;
}

int Box2DWorld::OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const {
    out.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return 0;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    b2CircleShape circle;
    circle.m_radius = radius * kMetersPerUnit;
    ShapeQuery q{&bp, static_cast<std::uint32_t>(layerMask), &circle, b2Transform(ToB2(center), b2Rot(0)), {}};
    q.all = &out;
    b2AABB box;
    circle.ComputeAABB(&box, q.probeXf, 0);
    bp.Query(&q, box);
    return static_cast<int>(out.size());
}

Collider2D* Box2DWorld::OverlapPoint(Vector2 point, int layerMask) const {
    if (!Finite(point)) return nullptr;
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    ShapeQuery q{&bp, static_cast<std::uint32_t>(layerMask), nullptr, b2Transform(), ToB2(point)};
    b2AABB box;
    box.lowerBound = q.at;
    box.upperBound = q.at;
    bp.Query(&q, box);
    return q.found;
}

bool Box2DWorld::ColliderOverlapsPoint(const Collider2D& c, Vector2 point) const {
    if (c.world_ != this || !c.fx_->body || !Finite(point)) return false;
    const b2Vec2 p = ToB2(point);
    for (int i = 0; i < c.fx_->count; ++i) {
        const FixtureEntry& e = *c.fx_->pool[static_cast<size_t>(i)];
        const b2Shape* s = e.QueryShape();
        if (HasArea(s) && s->TestPoint(e.fixture->GetBody()->GetTransform(), p)) return true;
    }
    return false;
}

Bounds2D Box2DWorld::ColliderBounds(const Collider2D& c) const {
    const Vector2 at = c.transform().position().xy();
    if (c.world_ != this || !c.fx_->body || c.fx_->count == 0) return {at, at};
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
            if (!any) total = box;
            else total.Combine(box);
            any = true;
        }
    }
    return {FromB2(total.lowerBound), FromB2(total.upperBound)};
}

} // namespace lb
