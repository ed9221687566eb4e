/*
 * Holds the settings the collider shapes share and carries changes to the simulation. Enabling
 * hands the collider to the current engine's physics backend; later calls reach that world through
 * world_, and setters called while it is null only store their value. Trigger, friction and
 * bounciness changes go through ApplyColliderMaterial, while offset, one-way and shape changes go
 * through RebuildCollider.
 */
#include "platform/physics/Collider2D.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/physics/Box2DWorld.hpp"
#include "platform/physics/SimulationTypes.hpp"

namespace lb {

Collider2D::Collider2D() = default;

Collider2D::Collider2D(const Collider2D& o)
    : Behaviour(o), isTrigger_(o.isTrigger_), oneWay_(o.oneWay_), offset_(o.offset_), friction_(o.friction_),
      bounciness_(o.bounciness_) {}

// Assigned only while out of the simulation; the fixture store is kept for the next time.
Collider2D& Collider2D::operator=(const Collider2D& o) {
    Behaviour::operator=(o);
    isTrigger_ = o.isTrigger_;
    oneWay_ = o.oneWay_;
    offset_ = o.offset_;
    friction_ = o.friction_;
    bounciness_ = o.bounciness_;
    return *this;
}

// Allocates the fixture store and a first pool entry ahead of use; both checks make repeated calls
// harmless.
void Collider2D::ReserveForPlay() {
    if (!fx_) fx_ = std::make_unique<ColliderFixtures>();
    if (fx_->pool.empty()) fx_->pool.push_back(std::make_unique<FixtureEntry>());
}

void Collider2D::LeaveSystemsForReuse() {
    if (world_) world_->RemoveCollider(*this);
}

// The world lists its colliders by raw pointer, so one destroyed while still simulated must leave
// first or that pointer would dangle.
Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::Load(Fields& f) {
    f.Read("isTrigger", isTrigger_);
    f.Read("oneWay", oneWay_);
    f.Read("offset", offset_);
    f.Read("friction", friction_);
    f.Read("bounciness", bounciness_);
}

void Collider2D::OnEnable() {
    Engine::Current().physics().backend().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (world_) world_->ApplyColliderMaterial(*this);
}

void Collider2D::SetOneWay(bool oneWay) {
    // Setting the same value again must not rebuild, which would restart contacts in progress.
    if (oneWay == oneWay_) return;
    oneWay_ = oneWay;
    // Contacts already made were judged the other way: new fixtures start them afresh.
    GeometryChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    GeometryChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    if (world_) world_->ApplyColliderMaterial(*this);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (world_) world_->ApplyColliderMaterial(*this);
}

void Collider2D::GeometryChanged() {
    if (world_) world_->RebuildCollider(*this);
}

int Collider2D::layer() const {
    return gameObject().layer;
}

Bounds2D Collider2D::bounds() const {
    if (world_) return PhysicsQueries::ColliderBounds(*this);
    const Vector2 at = transform().position().xy();
    return {at, at};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    return world_ && PhysicsQueries::ColliderOverlapsPoint(*this, worldPoint);
}

// ContactEvents checks this before reporting an enter, so a pair is dropped once a callback has
// disabled either side.
bool Collider2D::hasShape() const {
    return world_ && fx_ && fx_->count > 0;
}

} // namespace lb
