#include "platform/physics/ContactEvents.hpp"

#include "platform/GameObject.hpp"
#include "platform/physics/Collision2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

#include <algorithm>

namespace lb {

bool ContactEvents::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Layers ride in the filter data, brought up to date before every step.
    const int la = a->GetFilterData().groupIndex;
    const int lb = b->GetFilterData().groupIndex;
    return (settings_->CollisionMask(la) & LayerBit(lb)) != 0;
}

void ContactEvents::BeginContact(b2Contact* contact) {
    if (OneWayContacts::Involves(*contact) && !oneWay_.Begin(*contact)) return;
    RecordBegin(*contact);
}

void ContactEvents::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Only contacts found passing through are looked at again; they turn solid on top.
    if (oneWay_.PreSolve(*contact)) RecordBegin(*contact);
}

void ContactEvents::RecordBegin(b2Contact& c) {
    b2Contact* contact = &c;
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

void ContactEvents::EndContact(b2Contact* contact) {
    if (oneWay_.End(*contact)) return; // it never began as far as anyone was told
    RawContact& r = raw_.emplace_back();
    r.a = EntryOf(contact->GetFixtureA())->collider;
    r.b = EntryOf(contact->GetFixtureB())->collider;
    r.aLife = r.a->LifeToken();
    r.bLife = r.b->LifeToken();
    r.delta = -1;
    r.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    r.seq = seq_++;
}

void ContactEvents::RecordOverlap(Collider2D& a, Collider2D& b, int delta) {
    RawContact& r = raw_.emplace_back();
    r.a = &a;
    r.b = &b;
    r.aLife = a.LifeToken();
    r.bLife = b.LifeToken();
    r.delta = delta;
    r.trigger = true;
    r.overlap = true;
    r.seq = seq_++;
}

int ContactEvents::CountTouching(Collider2D& a, Collider2D& b) const {
    // Walk the contacts of the side more likely to have few (a moving body rather than the
    // level geometry).
    Collider2D* near = &a;
    if (a.fx_ && a.fx_->body && a.fx_->body->GetType() == b2_staticBody) near = &b;
    if (!near->fx_ || !near->fx_->body || near->fx_->count == 0) return 0;
    Collider2D* far = near == &a ? &b : &a;
    int n = 0;
    for (const b2ContactEdge* e = near->fx_->body->GetContactList(); e; e = e->next) {
        const b2Contact* k = e->contact;
        if (!k->IsTouching() || oneWay_.IsPassing(*k)) continue;
        const Collider2D* ca = EntryOf(k->GetFixtureA())->collider;
        const Collider2D* cb = EntryOf(k->GetFixtureB())->collider;
        if ((ca == near && cb == far) || (ca == far && cb == near)) ++n;
    }
    return n;
}

void ContactEvents::Deliver() {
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
        bool allOverlaps = true;
        std::uint32_t lastBegin = order_[g];
        while (end < order_.size() && key(order_[end]) == key(order_[g])) {
            const RawContact& r = delivering_[order_[end]];
            sum += r.delta;
            allOverlaps = allOverlaps && r.overlap;
            if (r.delta > 0) lastBegin = order_[end];
            ++end;
        }
        const RawContact& first = delivering_[order_[g]];
        bool enter = sum > 0, exit = sum < 0;
        // Overlaps are already counted per collider pair; Box2D contacts per fixture pair.
        if (!allOverlaps && (first.a->fx_->multipart || first.b->fx_->multipart)) {
            const int after = CountTouching(*first.a, *first.b);
            const int before = after - sum;
            enter = before <= 0 && after > 0;
            exit = before > 0 && after <= 0;
        }
        if (enter || exit) pending_.push_back({order_[g], lastBegin, enter});
        g = end;
    }
    // Deliver in the order the contacts happened, so runs are repeatable.
    std::sort(pending_.begin(), pending_.end(),
              [](const PendingEvent& x, const PendingEvent& y) { return x.first < y.first; });
    for (const PendingEvent& e : pending_)
        DeliverOne(e);
    delivering_.clear();
}

namespace {

// Calls fn on every live behaviour of the object, and of the body's object when different,
// while the colliders involved still exist: a callback may destroy or disable anything.
template <class Fn>
void ForReceivers(Collider2D& self, const std::weak_ptr<char>& selfLife, const std::weak_ptr<char>& otherLife,
                  Fn&& fn) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    std::weak_ptr<char> lives[2] = {objects[0]->LifeToken(),
                                    objects[1] ? objects[1]->LifeToken() : std::weak_ptr<char>{}};
    for (int k = 0; k < 2; ++k) {
        if (!objects[k]) continue;
        for (size_t i = 0;; ++i) {
            if (lives[k].expired() || selfLife.expired() || otherLife.expired()) return;
            const auto& comps = objects[k]->components();
            if (i >= comps.size()) break;
            Behaviour* b = comps[i]->AsBehaviour();
            if (b && b->isActiveAndEnabled()) fn(*b);
        }
    }
}

} // namespace

void ContactEvents::DeliverOne(const PendingEvent& e) {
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
                if (later.delta < 0 &&
                    ((later.a == &self && later.b == &other) || (later.a == &other && later.b == &self)))
                    later.delta = 0;
            return;
        }
        if (r.trigger) {
            if (e.enter)
                ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnTriggerEnter2D(other); });
            else
                ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnTriggerExit2D(other); });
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
            for (int i = 0; i < d.points; ++i)
                col.contacts[i] = {d.point[i], n, d.separation[i]};
            ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnCollisionEnter2D(col); });
        } else {
            ForReceivers(self, selfLife, otherLife, [&](Behaviour& b) { b.OnCollisionExit2D(col); });
        }
    }
}

} // namespace lb
