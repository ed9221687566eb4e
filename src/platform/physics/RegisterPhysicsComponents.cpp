/*
 * Adds the rigid body and four collider classes to the shared component registry, under strings
 * that for Rigidbody2D and PolygonCollider2D equal what their TypeName returns.
 */
#include "platform/physics/RegisterPhysicsComponents.hpp"

#include "platform/ComponentRegistry.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/EdgeCollider2D.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace lb {

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<Rigidbody2D>("Rigidbody2D");
    r.Add<BoxCollider2D>("BoxCollider2D");
    r.Add<CircleCollider2D>("CircleCollider2D");
    r.Add<PolygonCollider2D>("PolygonCollider2D");
    r.Add<EdgeCollider2D>("EdgeCollider2D");
}

} // namespace lb
