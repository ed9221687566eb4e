/*
 * Keeps a Box2D world and the transform tree in agreement. A collider puts its fixtures on the
 * nearest body at or above its object, or on a static body of its own when there is none. A step
 * pushes transforms changed by game code into Box2D, simulates, writes the new poses back, and
 * delivers the collected contacts last. Both directions compare against remembered poses and chain
 * signatures, so code that writes one side must also refresh that memory, or the next step
 * mistakes the write for a move by the game.
 */
#include "platform/physics/Box2DWorld.hpp"
#include "platform/physics/PhysicsTiming.hpp"

#include "platform/GameObject.hpp"
#include "platform/ScratchList.hpp"
#include "platform/Transform.hpp"
#include "platform/physics/FixtureBuilder.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {

// Identifies a transform chain and the version of every link, so a change anywhere along
// it (a move, a turn, a new parent) is seen without recomputing world poses. Stops before
// `stop`; `reached` tells whether `stop` was on the chain.
std::uint64_t ChainSig(const Transform* t, const Transform* stop = nullptr, bool* reached = nullptr) {
    // Address and version are mixed in with a multiply after each, so the order of the links
    // counts as well as their content. The unsigned products wrap, which is well defined. Being a
    // hash, equal values mean "unchanged" only up to a collision.
    std::uint64_t h = 1469598103934665603ull;
    for (; t && t != stop; t = t->parent()) {
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(t))) * 1099511628211ull;
        h = (h ^ t->version()) * 1099511628211ull;
    }
    // When `stop` is not an ancestor the walk runs out at null and this gives false. With the
    // default null `stop` it gives true.
    if (reached) *reached = (t == stop);
    return h;
}

// Counts ancestors: 0 for a root, 2 for a grandchild. WriteBack sorts by it to handle parents
// before children.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent())
        ++d;
    return d;
}

// The world pose a 2D body sees: x, y and the spin about z.
void FramePose(const Transform& t, Vector2& pos, float& degrees) {
    pos = t.position().xy();
    degrees = t.rotation().ZAngle();
}

// The tolerance is absolute and applies to each number by itself. It keeps the rounding of a
// recomputed map from causing a rebuild of fixtures.
bool Near(const float* a, const float* b, int n, float eps) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > eps) return false;
    return true;
}

// Counter-clockwise turn by the angle whose cosine and sine are given: c = 0, s = 1 takes (1, 0)
// to (0, 1).
Vector2 Rotate(Vector2 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

} // namespace

Box2DWorld::Box2DWorld(const PhysicsSettings& settings)
    : settings_(settings), contacts_(settings_), world_(ToB2(settings.gravity)), queries_(world_, index_),
      kinematicTriggers_(world_, settings_, contacts_) {
    // Box2D stores these two pointers without owning the object, so contacts_ must stay in place
    // for as long as the world is stepped.
    world_.SetContactListener(&contacts_);
    world_.SetContactFilter(&contacts_);
    world_.SetAllowSleeping(true);
}

Box2DWorld::~Box2DWorld() {
    // Components outliving the world (an engine torn down without its scenes) must not reach it.
    for (Rigidbody2D* rb : bodies_) {
        // Only back pointers are cleared here. The Box2D bodies and fixtures themselves are freed
        // along with world_, so nothing is destroyed one by one.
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
        // Refilter flags existing contacts for a new filter check and touches the broad-phase
        // proxies, so pairs are dropped or found during the next step, not here.
        for (int i = 0; i < c->fx_->count; ++i)
            c->fx_->pool[static_cast<size_t>(i)]->fixture->Refilter();
    }
}

// ---------------------------------------------------------------------------------------
// Bodies

void Box2DWorld::MapBody(const GameObject& g, Rigidbody2D& rb) {
    // emplace leaves an existing entry alone, so with two bodies on one object the first stays the
    // mapped one and is the one FindBodyFor returns.
    if (spareBodyNodes_.empty()) {
        bodyByObject_.emplace(&g, &rb);
        return;
    }
    auto node = std::move(spareBodyNodes_.back());
    spareBodyNodes_.pop_back();
    // A key may be changed only while its node is outside the map. Refilling a node left by
    // RemoveBody saves an allocation.
    node.key() = &g;
    node.mapped() = &rb;
    auto placed = bodyByObject_.insert(std::move(node));
    if (!placed.inserted) spareBodyNodes_.push_back(std::move(placed.node)); // as emplace: the first stays
}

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
    // Components hold angles in degrees, Box2D in radians; the same conversion applies to angular
    // velocity.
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
    // The body's own slot in bodies_, which lets RemoveBody take it out without a search.
    rb.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    MapBody(rb.gameObject(), rb);
    // Signature and pose are recorded together, so the first SyncBeforeStep finds nothing changed
    // and does not teleport the new body.
    rb.chainSig_ = ChainSig(&t);
    rb.seenPosition_ = pos;
    rb.seenAngle_ = deg;
    rb.lastX_ = def.position.x;
    rb.lastY_ = def.position.y;
    rb.lastAngle_ = def.angle;
    float map[6];
    ColliderMap(rb, t, map); // the body object's own mirroring and scale
    // Only the four linear numbers are kept. The offset of the body's object from its own frame is
    // zero and says nothing about its shape.
    std::copy(map, map + 4, rb.linear_);

    // Colliders below that were on their own (or on a body further up) now belong here.
    ScratchList<Collider2D*> below;
    rb.gameObject().GetComponentsInChildren(*below);
    for (Collider2D* c : *below) {
        // FindBodyFor already sees rb because MapBody ran above. Colliders with a nearer body
        // between them and rb fail the test and stay where they are.
        if (c->world_ == this && c->attached_ != &rb && FindBodyFor(*c) == &rb) {
            Detach(*c);
            Attach(*c);
        }
    }
    RefreshMass(rb);
}

void Box2DWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Velocities go back into the component, so a later AddBody continues with the motion the body
    // had.
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    // A copy is needed because Detach erases from rb.colliders_ while the loop runs, and the same
    // list is used again below to reattach.
    scratchColliders_ = rb.colliders_;
    for (Collider2D* c : scratchColliders_)
        Detach(*c);
    world_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    const int i = rb.index_;
    // The last body fills the gap: removing slot 0 of three moves slot 2 to 0. If rb is itself the
    // last, its index is briefly rewritten here and set to -1 further down.
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->index_ = i;
    bodies_.pop_back();
    // The entry may belong to another body on the same object, in which case it has to stay.
    if (auto it = bodyByObject_.find(&rb.gameObject()); it != bodyByObject_.end() && it->second == &rb) {
        spareBodyNodes_.push_back(bodyByObject_.extract(it));
        for (Rigidbody2D* other : bodies_) // a second body on the same object takes its place
            if (&other->gameObject() == &rb.gameObject()) {
                MapBody(other->gameObject(), *other);
                break;
            }
    }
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
    index_.RefreshBody(*b);
    // SetType and SetFixedRotation make Box2D recompute the mass from shape densities, so the
    // component's own mass has to be put back afterwards.
    RefreshMass(rb);
}

void Box2DWorld::RefreshMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    // Shapes give the centre and the spread of the mass; Rigidbody2D::mass gives the amount.
    b->ResetMassData();
    // GetMassData gives the inertia about the body's origin. It is moved to the centre of mass,
    // scaled by the mass ratio and moved back. With mass 2, centre (1, 0), I = 5 and a wanted mass
    // of 4: the central part is 5 - 2 = 3, and the result is 3 * 2 + 4 * 1 = 10.
    b2MassData md;
    b->GetMassData(&md);
    const float m = rb.mass_;
    if (md.mass > 0) {
        const float c2 = b2Dot(md.center, md.center);
        const float centralI = md.I - md.mass * c2;
        md.I = centralI * (m / md.mass) + m * c2;
        md.mass = m;
    } else {
        // The shapes gave no mass, for example because there are none yet. The mass sits at the
        // origin, and zero inertia makes Box2D treat the body as one that torques cannot turn.
        md.mass = m;
        md.center.SetZero();
        md.I = 0;
    }
    b->SetMassData(&md);
}

// Places the body directly, without sweeping through what lies between, and keeps its velocity.
// The remembered pose is not updated here; the caller does that, as SyncBeforeStep shows.
void Box2DWorld::Teleport(Rigidbody2D& rb, Vector2 position, float degrees) {
    if (!rb.body_) return;
    rb.body_->SetTransform(ToB2(position), degrees * kDeg2Rad);
    index_.RefreshBody(*rb.body_);
    if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
}

// ---------------------------------------------------------------------------------------
// Colliders

Rigidbody2D* Box2DWorld::FindBodyFor(const Collider2D& c) const {
    // The search starts at the collider's own object and goes up, so the nearest body wins.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto it = bodyByObject_.find(&t->gameObject()); it != bodyByObject_.end()) return it->second;
    return nullptr;
}

// Builds the 2D map from c's local space to the frame's body space: two axis columns, then the
// offset. Only the frame's position and spin are taken out, since a Box2D body has nothing else;
// scale and mirroring stay in the map and so reach the shapes. For an object scaled by 2 in x and
// turned 90 degrees, measured in its own frame, the world x axis (0, 2) turns back to (2, 0).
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
    // Slot in colliders_, used by RemoveCollider for the same swap with the last element as for
    // bodies.
    c.fx_->index = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    Attach(c);
    WakeOverlapping(c);
}

// Wakes sleeping bodies whose boxes overlap the new fixtures, since they would not react to the
// new shape while asleep. Boxes are only a rough test, so a body that is merely close can wake too
// and will settle again.
void Box2DWorld::WakeOverlapping(Collider2D& c) {
    ColliderFixtures& fx = *c.fx_;
    // GetAABB reads broad-phase proxies, which a disabled body does not have, and the first
    // fixture must exist because its box starts the union.
    if (fx.count == 0 || !fx.body || !fx.body->IsEnabled() || !fx.pool[0]->fixture) return;
    b2AABB box = fx.pool[0]->fixture->GetAABB(0);
    for (int i = 0; i < fx.count; ++i) {
        b2Fixture* f = fx.pool[static_cast<size_t>(i)]->fixture;
        for (int child = 0; f && child < f->GetShape()->GetChildCount(); ++child)
            box.Combine(f->GetAABB(child));
    }
    struct Waker final : b2QueryCallback {
        b2Body* own;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b != own && b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
            // Returning true continues the query; false would end it after the first hit.
            return true;
        }
    } waker;
    waker.own = fx.body;
    world_.QueryAABB(&waker, box);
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

// Expects a collider without a body, either new or just detached. It chooses the body, records
// what SyncBeforeStep compares later, and builds the fixtures.
void Box2DWorld::Attach(Collider2D& c) {
    ColliderFixtures& fx = *c.fx_;
    float map[6];
    Rigidbody2D* rb = FindBodyFor(c);
    if (rb) {
        c.attached_ = rb;
        rb->colliders_.push_back(&c);
        fx.body = rb->body_;
        fx.ownBody = false;
        // A collider on the body's own object moves with the body and needs no check of its own.
        // One on a child object can shift relative to the body, so it is watched every step.
        fx.tracked = &rb->gameObject() != &c.gameObject();
        // The signature stops short of the body's transform, so the body's own motion does not
        // look like a change of the collider.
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
        // Tells Detach to destroy this body with the collider instead of taking the collider off a
        // Rigidbody2D's list.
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
    // Fixtures go first, while the body they are destroyed through still exists.
    DestroyFixtures(c);
    if (fx->ownBody) {
        world_.DestroyBody(fx->body);
    } else if (Rigidbody2D* rb = c.attached_) {
        auto& list = rb->colliders_;
        // This changes rb->colliders_, so a loop that detaches must run over a copy.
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
    // Kept as the reference against which SyncBeforeStep measures later changes.
    std::copy(map, map + 6, fx.map);
    fx.multipart = false;

    FixtureBuilder builder(c, fx, map);
    // The collider describes its shapes to the builder, which holds the fixture record and the
    // map. An entry can end up without a fixture, hence the test in the loop below.
    c.DescribeShape(builder);
    for (int i = 0; i < fx.count; ++i)
        if (fx.pool[static_cast<size_t>(i)]->fixture) index_.Add(*fx.pool[static_cast<size_t>(i)]);
}

void Box2DWorld::DestroyFixtures(Collider2D& c) {
    ColliderFixtures& fx = *c.fx_;
    for (int i = 0; i < fx.count; ++i) {
        FixtureEntry& e = *fx.pool[static_cast<size_t>(i)];
        if (e.fixture) {
            // The index entry is removed while its fixture pointer is still valid.
            index_.Remove(e);
            fx.body->DestroyFixture(e.fixture);
        }
        e.fixture = nullptr;
    }
    // The pool keeps its entries; only the count says how many are in use.
    fx.count = 0;
}

void Box2DWorld::RebuildCollider(Collider2D& c) {
    if (c.world_ != this || !c.fx_->body) return;
    float map[6];
    // The collider keeps its present body. When the body itself may have changed, Detach and
    // Attach are needed instead.
    ColliderMap(c, c.attached_ ? c.attached_->transform() : c.transform(), map);
    DestroyFixtures(c);
    BuildFixtures(c, map);
    if (c.attached_) RefreshMass(*c.attached_);
}

void Box2DWorld::RebuildAttached(Rigidbody2D& rb) {
    scratchColliders_ = rb.colliders_;
    for (Collider2D* c : scratchColliders_)
        RebuildCollider(*c);
}

void Box2DWorld::ApplyColliderMaterial(Collider2D& c) {
    if (c.world_ != this) return;
    // A change of trigger kind is a new shape for the contact bookkeeping.
    for (int i = 0; i < c.fx_->count; ++i) {
        b2Fixture* f = c.fx_->pool[static_cast<size_t>(i)]->fixture;
        if (f->IsSensor() != c.isTrigger()) {
            RebuildCollider(c);
            // The rebuild replaced the fixtures this loop was walking over, so it cannot continue.
            return;
        }
        f->SetFriction(c.friction());
        f->SetRestitution(c.bounciness());
    }
}

// ---------------------------------------------------------------------------------------
// The step

void Box2DWorld::Step(float dt) {
    {
        PhysicsTiming::Scope timed; // the delivery below runs game code
        SyncBeforeStep(dt);
        // 8 velocity and 3 position iterations of the solver.
        world_.Step(dt, 8, 3);
        WriteBack();
        kinematicTriggers_.Update(bodies_);
    }
    // Box2D is no longer locked at this point, so game code may add or remove bodies and
    // colliders, which is forbidden inside Box2D's own callbacks.
    contacts_.Deliver();
}

void Box2DWorld::SyncLayers() {
    // The epoch is shared by all layer values, so a step in which no layer changed costs one
    // comparison.
    if (layerEpoch_ == LayerValue::epoch()) return;
    layerEpoch_ = LayerValue::epoch();
    for (Collider2D* c : colliders_) {
        ColliderFixtures& fx = *c->fx_;
        const int layer = c->gameObject().layer;
        if (layer == fx.layer) continue;
        fx.layer = layer;
        // Pairs already found keep their contact until refiltered; SetFilterData does it.
        for (int k = 0; k < fx.count; ++k) {
            b2Fixture* f = fx.pool[static_cast<size_t>(k)]->fixture;
            b2Filter filter = f->GetFilterData();
            // The filter's group index carries the layer number of the collider's object.
            filter.groupIndex = static_cast<int16>(layer);
            f->SetFilterData(filter);
            index_.Relayer(*fx.pool[static_cast<size_t>(k)]);
        }
    }
}

void Box2DWorld::SyncBeforeStep(float dt) {
    SyncLayers();
    for (Rigidbody2D* rb : bodies_) {
        Transform& t = rb->transform();
        const std::uint64_t sig = ChainSig(&t);
        if (sig != rb->chainSig_) {
            // Game code (or a moving parent) touched the transform since physics last wrote it.
            rb->chainSig_ = sig;
            Vector2 pos;
            float deg;
            FramePose(t, pos, deg);
            // The signature also changes when a link was written without moving the body. The
            // exact comparison avoids a needless teleport, which would wake it.
            if (pos != rb->seenPosition_ || deg != rb->seenAngle_) {
                rb->seenPosition_ = pos;
                rb->seenAngle_ = deg;
                Teleport(*rb, pos, deg);
                // Read back from the body after the teleport, so WriteBody sees only what the
                // simulation adds.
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
            // The velocity that covers the distance in one step: 0.1 units at dt = 0.02 gives 5
            // units per second. dt must not be zero. The earlier velocity returns in WriteBack.
            rb->body_->SetLinearVelocity((1.0f / dt) * delta);
            rb->body_->SetAwake(true);
        }
    }

    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        ColliderFixtures& fx = *c.fx_;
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
            // Fixtures have scale and mirroring built into their shapes, so a change there needs
            // new ones, while a plain move or turn only shifts the body. The offset is left out
            // because a collider on its own body is its own frame.
            if (!Near(map, fx.map, 4, 1e-4f)) {
                fx.ownPosition = pos;
                fx.ownAngle = deg;
                fx.body->SetTransform(ToB2(pos), deg * kDeg2Rad);
                index_.RefreshBody(*fx.body);
                DestroyFixtures(c);
                BuildFixtures(c, map);
                WakeBodiesUnder(*fx.body);
            } else if (pos != fx.ownPosition || deg != fx.ownAngle) {
                fx.ownPosition = pos;
                fx.ownAngle = deg;
                fx.body->SetTransform(ToB2(pos), deg * kDeg2Rad);
                index_.RefreshBody(*fx.body);
                WakeBodiesUnder(*fx.body);
            }
        } else {
            bool reached = false;
            const std::uint64_t sig = ChainSig(&c.transform(), &c.attached_->transform(), &reached);
            if (reached && sig == fx.chainSig) continue;
            fx.chainSig = sig;
            // Either the body is no longer an ancestor, or another one now lies nearer; both mean
            // a new attachment.
            if (!reached || FindBodyFor(c) != c.attached_) {
                Detach(c);
                Attach(c);
                continue;
            }
            float map[6];
            ColliderMap(c, c.attached_->transform(), map);
            // All six numbers count here: the offset from the body is built into the shapes too,
            // so sliding a child collider also needs a rebuild.
            if (!Near(map, fx.map, 6, 1e-4f)) RebuildCollider(c);
        }
    }
}

namespace {
// Callback for a direct query of the broad phase, where each proxy's user data is the
// b2FixtureProxy Box2D stored there.
struct WakeScan {
    const b2BroadPhase* broadPhase;
    const b2Body* mover;
    bool QueryCallback(int32 proxyId) {
        b2Body* b = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId))->fixture->GetBody();
        if (b != mover && b->GetType() != b2_staticBody) b->SetAwake(true);
        return true;
    }
};
} // namespace

void Box2DWorld::WakeBodiesUnder(const b2Body& moved) {
    // Box2D leaves contacts between sleeping bodies and static ones alone, so a static shape
    // moved onto (or away from) a resting body would go unnoticed until the body woke.
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    WakeScan scan{&bp, &moved};
    // After a plain move this list still holds the pairs from the old place, which wakes bodies
    // that lost their support. The queries below find those at the new place.
    for (const b2ContactEdge* e = moved.GetContactList(); e; e = e->next)
        e->other->SetAwake(true);
    for (const b2Fixture* f = moved.GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
            bp.Query(&scan, f->GetAABB(i));
}

void Box2DWorld::WriteBack() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->moveTarget_) continue;
        rb->moveTarget_ = false;
        // A dynamic body may have been stopped by a collision on its way, so it stays where the
        // solver left it.
        if (rb->body_->GetType() == b2_kinematicBody)
        {
            rb->body_->SetTransform(ToB2(rb->moveTo_), rb->body_->GetAngle()); // exactly there
            index_.RefreshBody(*rb->body_);
        }
        rb->body_->SetLinearVelocity(ToB2(rb->velocityBeforeMove_));
    }
    // Parents first, so a body under a moving body ends where its own simulation put it.
    parented_.clear();
    for (Rigidbody2D* rb : bodies_) {
        // The simulation does not move static or disabled bodies, so their transforms stay in the
        // hands of game code.
        if (rb->body_->GetType() == b2_staticBody || !rb->body_->IsEnabled()) continue;
        if (rb->transform().parent())
            parented_.push_back({Depth(&rb->transform()), rb});
        else
            WriteBody(*rb, false);
    }
    if (parented_.empty()) return;
    // std::sort is not stable; the index breaks ties so that bodies of equal depth are handled in
    // a fixed order.
    std::sort(parented_.begin(), parented_.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second->index_ < b.second->index_);
    });
    // Writing a parent drags its children along. If a parent goes from x = 0 to 1, a resting child
    // body at x = 3 shows a transform at 4, and the chain check notices this and sets x back to 3.
    for (auto& [depth, rb] : parented_)
        WriteBody(*rb, true);
}

void Box2DWorld::WriteBody(Rigidbody2D& rb, bool checkChain) {
    const b2Transform& xf = rb.body_->GetTransform();
    const float angle = rb.body_->GetAngle();
    // Exact comparison is enough, because a sleeping body's numbers are not touched at all.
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
    // The pose is read back from the transform, not copied from the body, because rounding on the
    // way through a parent would otherwise fail the exact comparison in SyncBeforeStep.
    FramePose(t, rb.seenPosition_, rb.seenAngle_);
    rb.lastX_ = xf.p.x;
    rb.lastY_ = xf.p.y;
    rb.lastAngle_ = angle;
    // Taken last, since setting position and rotation changes what the signature covers.
    rb.chainSig_ = ChainSig(&t);
}

} // namespace lb

// Box2D times every step, island and time-of-impact search for its profile, two clock reads
// each, and offers no switch to turn that off. Nothing here reads the profile, and on a long
// level the clock reads cost more than a tenth of the step, so the timers the library calls
// (through its own exported symbols, which the program's definitions take over) do nothing:
// the profile reads zero, the simulation is untouched.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
// These definitions hold for the whole program, so b2Timer cannot be used to measure time
// elsewhere in it.
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
