/*
 * Looks up a hit's transform and body through its collider at each call, giving null when the cast
 * hit nothing.
 */
#include "platform/physics/RaycastHit2D.hpp"

#include "platform/Transform.hpp"
#include "platform/physics/Collider2D.hpp"

namespace lb {

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

} // namespace lb
