#include "platform/physics/Physics2D.hpp"

#include "platform/Engine.hpp"
#include "platform/PhysicsWorld.hpp"

namespace lb {

namespace {
PhysicsWorld& World() {
    return Engine::Current().physics();
}
} // namespace

RaycastHit2D Physics2D::Linecast(Vector2 from, Vector2 to, int layerMask) {
    return World().Linecast(from, to, layerMask);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return World().Raycast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
    return World().OverlapCircle(point, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    World().OverlapCircleAll(point, radius, out, layerMask);
    return out;
}

int Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask) {
    return World().OverlapCircleAll(point, radius, results, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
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
