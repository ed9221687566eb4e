/*
 * Finds overlaps between a kinematic body and another that is not dynamic, where at least one side
 * is a trigger, and reports only the changes. Update queries the broad phase with each fixture
 * child of the enabled kinematic bodies and gathers the hits in current_. Comparing that with
 * previous_ gives -1 for a pair that ended and +1 for one that began, and the final swap makes
 * this step's pairs the baseline for the next.
 */
#include "platform/physics/KinematicTriggers.hpp"

#include "platform/GameObject.hpp"
#include "platform/physics/ContactEvents.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

namespace {

struct OverlapScan {
    const b2BroadPhase* broadPhase;
    const PhysicsSettings* settings;
    b2Fixture* self;
    int32 child;
    int selfIndex; // the kinematic body's place in the body list: each pair is found once
    std::vector<Collider2D*>* out;

    // Returning true tells Box2D to go on with the query, so a rejected fixture is skipped without
    // ending the scan.
    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        const b2Body* ob = other->GetBody();
        if (ob == self->GetBody() || ob->GetType() == b2_dynamicBody) return true; // Box2D's own
        // With kinematic bodies at 2 and 5, the scan from 2 accepts 5 and the scan from 5 rejects
        // 2. Static bodies skip this test because they never scan.
        if (ob->GetType() == b2_kinematicBody && KinematicTriggers::BodyIndex(ob) <= selfIndex) return true;
        if (!self->IsSensor() && !other->IsSensor()) return true;
        const FixtureEntry* a = EntryOf(self);
        const FixtureEntry* b = EntryOf(other);
        if (!(settings->CollisionMask(a->collider->gameObject().layer) &
              LayerBit(b->collider->gameObject().layer)))
            return true;
        // The broad phase compares enlarged boxes, so a hit there may only be near; this tests the
        // shapes themselves.
        if (!b2TestOverlap(a->QueryShape(), child, b->QueryShape(), proxy->childIndex,
                           self->GetBody()->GetTransform(), ob->GetTransform()))
            return true;
        out->push_back(b->collider);
        return true;
    }
};

} // namespace

int KinematicTriggers::BodyIndex(const b2Body* body) {
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer);
    return rb ? rb->index_ : -1;
}

bool KinematicTriggers::Contains(const std::vector<Pair>& pairs, const Pair& p) {
    // A stored pair with an expired token never matches: a new collider may have been given a dead
    // one's address.
    for (const Pair& q : pairs)
        if (q.a == p.a && q.b == p.b && !q.aLife.expired() && !q.bLife.expired()) return true;
    return false;
}

void KinematicTriggers::Update(const std::vector<Rigidbody2D*>& bodies) {
    current_.clear();
    const b2BroadPhase& bp = world_.GetContactManager().m_broadPhase;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* self = EntryOf(f)->collider;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                found_.clear();
                OverlapScan scan{&bp, &settings_, f, child, rb->index_, &found_};
                bp.Query(&scan, f->GetAABB(child));
                for (Collider2D* other : found_) {
                    Pair p{self, other, self->LifeToken(), other->LifeToken()};
                    // Two colliders can meet through several fixtures or children, yet the pair
                    // must begin only once.
                    if (!Contains(current_, p)) current_.push_back(std::move(p));
                }
            }
        }
    }
    // A pair with a dead collider is dropped without a record, since its pointer can no longer be
    // dereferenced.
    for (const Pair& p : previous_)
        if (!p.aLife.expired() && !p.bLife.expired() && !Contains(current_, p))
            events_.RecordOverlap(*p.a, *p.b, -1);
    for (const Pair& p : current_)
        if (!Contains(previous_, p)) events_.RecordOverlap(*p.a, *p.b, +1);
    previous_.swap(current_);
}

} // namespace lb
