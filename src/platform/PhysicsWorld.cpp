/*
 * Wraps the Box2D simulation it owns: stepping, gravity, layer rules and queries are passed on to
 * it. Most calls forward unchanged; Raycast first turns an origin, direction and distance into the
 * segment that a linecast takes.
 */
#include "platform/PhysicsWorld.hpp"

#include "platform/physics/Box2DWorld.hpp"
#include "platform/physics/PhysicsSettings.hpp"

#include <cmath>

namespace lb {

namespace {
// Far enough for any level; Box2D needs a finite segment.
constexpr float kMaxRayDistance = 100000.0f;
} // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Box2DWorld>(PhysicsSettings::Project())) {}
// Defined here because the header only forward-declares Box2DWorld, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

Vector2 PhysicsWorld::gravity() const {
    return impl_->gravity();
}
void PhysicsWorld::SetGravity(Vector2 g) {
    impl_->SetGravity(g);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The backend stores which layers collide, so the flag is inverted here and again when read
    // back.
    impl_->SetLayersCollide(a, b, !ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->settings().LayersCollide(a, b);
}

RaycastHit2D PhysicsWorld::Linecast(Vector2 from, Vector2 to, int layerMask) const {
    return impl_->queries().Linecast(from, to, layerMask);
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) const {
    const float len = direction.Length();
    // Written as !(len > 0) so that a NaN length is refused along with a zero one.
    if (!(len > 0) || !std::isfinite(len) || std::isnan(distance) || distance < 0) return {};
    if (distance > kMaxRayDistance) distance = kMaxRayDistance;
    // Direction (3, 4) has length 5 and becomes (0.6, 0.8), so distance 10 ends at origin + (6,
    // 8).
    const Vector2 dir = direction / len;
    RaycastHit2D hit = impl_->queries().Linecast(origin, origin + dir * distance, layerMask);
    // A zero-length segment has no direction of its own, so the normal is set to face back along
    // the ray.
    if (hit && distance == 0) hit.normal = -dir;
    return hit;
}

Collider2D* PhysicsWorld::OverlapCircle(Vector2 point, float radius, int layerMask) const {
    return impl_->queries().OverlapCircle(point, radius, layerMask);
}

int PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                   int layerMask) const {
    return impl_->queries().OverlapCircleAll(point, radius, layerMask, results);
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) const {
    return impl_->queries().OverlapPoint(point, layerMask);
}

} // namespace lb
