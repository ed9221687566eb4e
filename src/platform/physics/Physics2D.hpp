#pragma once
// Queries and settings of the running engine's physics world, for game code. Casts and
// overlaps see trigger colliders too, and nothing that is disabled or on an inactive object.
// Masks select layers (LayerMask::GetMask); -1 means every layer.
#include "platform/Math.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/RaycastHit2D.hpp"

#include <limits>
#include <vector>

namespace lb {

class Collider2D;

struct Physics2D {
    // A record of the queries game code makes (benchmarks replay a level's queries alone).
    struct Query {
        enum class Kind { Line, Ray, Circle, CircleAll, Point } kind;
        Vector2 a, b; // from/to, origin/direction, centre
        float value;  // ray distance or circle radius
        int mask;
    };
    // While set, every query below is appended to `log`; null stops recording.
    static void RecordQueries(std::vector<Query>* log);
    // Runs one recorded query again.
    static void Replay(const Query& q);

    // The first collider along the line from `from` to `to` (the closest to `from`).
    static RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask = LayerMask::kEverything);
    static RaycastHit2D Linecast(Vector3 from, Vector3 to, int layerMask = LayerMask::kEverything) {
        return Linecast(from.xy(), to.xy(), layerMask);
    }
    // Along a direction (normalised here) up to a distance; fraction is of that distance.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = LayerMask::kEverything);
    // Some collider overlapping the circle, or null.
    static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = LayerMask::kEverything);
    static Collider2D* OverlapCircle(Vector3 point, float radius, int layerMask = LayerMask::kEverything) {
        return OverlapCircle(point.xy(), radius, layerMask);
    }
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     int layerMask = LayerMask::kEverything);
    // Fills `results` (cleared first) without allocating once it has grown; returns the count.
    static int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask = LayerMask::kEverything);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kEverything);

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

} // namespace lb
