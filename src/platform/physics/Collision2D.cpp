/*
 * Reaches the incoming object and its transform through the collider, giving null when no collider
 * is set.
 */
#include "platform/physics/Collision2D.hpp"

#include "platform/GameObject.hpp"
#include "platform/physics/Collider2D.hpp"

namespace lb {

GameObject* Collision2D::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* Collision2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

} // namespace lb
