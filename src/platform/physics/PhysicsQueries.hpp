#pragma once
// Internal: line casts, overlaps and point tests against the simulation's shapes. They see
// every fixture in the mask, triggers included, against the outlines as drawn; a line that
// starts inside a shape hits it at the start.
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/QueryIndex.hpp"
#include "platform/physics/RaycastHit2D.hpp"
#include "platform/physics/SimulationTypes.hpp"

#include <cstdint>
#include <vector>

namespace lb {

class PhysicsQueries {
public:
    PhysicsQueries(const b2World& world, const QueryIndex& index) : world_(world), index_(index) {}

    RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask) const;
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask) const;
    int OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const;
    Collider2D* OverlapPoint(Vector2 point, int layerMask) const;
    static bool ColliderOverlapsPoint(const Collider2D& c, Vector2 point);
    static Bounds2D ColliderBounds(const Collider2D& c);

    // Line casts and overlap circles first look through the index, by the layers of their
    // mask, and answer from it when the answer cannot depend on the order the broad phase
    // would meet the shapes in (no two shapes tied for it); otherwise they walk the broad
    // phase as always. Either way the answer is the walk's. `Mode` is for tests and
    // benchmarks: `Walk` always walks, `Checked` does both and counts where they differ.
    enum class Mode { Indexed, Walk, Checked };
    struct Counts {
        std::uint64_t answered = 0; // by the index alone
        std::uint64_t walked = 0;   // by the broad phase, as the index could not tell
        std::uint64_t differed = 0; // Checked: the index's answer was not the walk's
    };
    static void SetMode(Mode m);
    static Counts& counts();

private:
    RaycastHit2D LinecastWalk(Vector2 from, Vector2 to, std::uint32_t mask) const;
    // False when the answer needs the walk.
    bool LinecastIndexed(Vector2 from, Vector2 to, std::uint32_t mask, RaycastHit2D& out) const;
    Collider2D* OverlapCircleWalk(Vector2 center, float radius, std::uint32_t mask) const;
    bool OverlapCircleIndexed(Vector2 center, float radius, std::uint32_t mask, Collider2D*& out) const;

    const b2World& world_;
    const QueryIndex& index_;
};

} // namespace lb
