/*
 * A static front for the physics world of the current engine. Each query opens a PhysicsTiming
 * scope, notes its arguments if a log is set, and forwards to the world. RecordQueries chooses
 * that log, and Replay runs one noted query again through the same public functions. The gravity
 * and layer collision calls go straight through, neither timed nor noted.
 */
#include "platform/physics/Physics2D.hpp"

#include "platform/Engine.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/physics/PhysicsTiming.hpp"

namespace lb {

namespace {
PhysicsWorld& World() {
    return Engine::Current().physics();
}
// Borrowed from the caller, null while nothing is recorded. The vector must stay alive until
// RecordQueries is given null or another one.
std::vector<Physics2D::Query>* g_log = nullptr;
// What a, b and value hold depends on the kind: a ray stores origin, direction and distance, a
// circle its centre in a and its radius in value.
void Note(Physics2D::Query::Kind k, Vector2 a, Vector2 b, float value, int mask) {
    if (g_log) g_log->push_back({k, a, b, value, mask});
}
} // namespace

void Physics2D::RecordQueries(std::vector<Query>* log) { g_log = log; }

void Physics2D::Replay(const Query& q) {
    std::vector<Query>* log = g_log;
    // The log is detached while the query runs, or the replay would append itself to it; if q is
    // an element of that log, the growth could also move q away.
    g_log = nullptr;
    switch (q.kind) {
    case Query::Kind::Line: Linecast(q.a, q.b, q.mask); break;
    case Query::Kind::Ray: Raycast(q.a, q.b, q.value, q.mask); break;
    case Query::Kind::Circle: OverlapCircle(q.a, q.value, q.mask); break;
    case Query::Kind::CircleAll: {
        // The hits are not used; keeping the vector between calls lets replays reuse its storage.
        static std::vector<Collider2D*> scratch;
        OverlapCircleAll(q.a, q.value, scratch, q.mask);
        break;
    }
    case Query::Kind::Point: OverlapPoint(q.a, q.mask); break;
    }
    g_log = log;
}

RaycastHit2D Physics2D::Linecast(Vector2 from, Vector2 to, int layerMask) {
    // A named local, so the scope lasts until the world has answered.
    PhysicsTiming::Scope timed;
    Note(Query::Kind::Line, from, to, 0, layerMask);
    return World().Linecast(from, to, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    PhysicsTiming::Scope timed;
    Note(Query::Kind::Ray, origin, direction, distance, layerMask);
    return World().Raycast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    PhysicsTiming::Scope timed;
    Note(Query::Kind::Circle, point, {}, radius, layerMask);
    return World().OverlapCircle(point, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    PhysicsTiming::Scope timed;
    Note(Query::Kind::CircleAll, point, {}, radius, layerMask);
    std::vector<Collider2D*> out;
    World().OverlapCircleAll(point, radius, out, layerMask);
    return out;
}

int Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask) {
    PhysicsTiming::Scope timed;
    // Noted with the same kind as the overload that returns a vector, so Replay runs either one
    // through this form.
    Note(Query::Kind::CircleAll, point, {}, radius, layerMask);
    return World().OverlapCircleAll(point, radius, results, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    PhysicsTiming::Scope timed;
    Note(Query::Kind::Point, point, {}, 0, layerMask);
    return World().OverlapPoint(point, layerMask);
}

Vector2 Physics2D::gravity() {
    return World().gravity();
}
void Physics2D::SetGravity(Vector2 g) {
    World().SetGravity(g);
}
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}

} // namespace lb
