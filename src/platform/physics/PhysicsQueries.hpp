#pragma once
// Internal: line casts, overlaps and point tests against the simulation's shapes. They see
// every fixture in the mask, triggers included, against the outlines as drawn; a line that
// starts inside a shape hits it at the start.
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/RaycastHit2D.hpp"
#include "platform/physics/SimulationTypes.hpp"

#include <vector>

namespace lb {

class PhysicsQueries {
public:
    explicit PhysicsQueries(const b2World& world) : world_(world) {}

    RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask) const;
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask) const;
    int OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const;
    Collider2D* OverlapPoint(Vector2 point, int layerMask) const;
    static bool ColliderOverlapsPoint(const Collider2D& c, Vector2 point);
    static Bounds2D ColliderBounds(const Collider2D& c);

private:
    const b2World& world_;
};

} // namespace lb
