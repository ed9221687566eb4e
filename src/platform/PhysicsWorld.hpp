#pragma once
// The running engine's 2D physics: owns the simulation, steps it at every fixed step (after
// every FixedUpdate), keeps bodies and transforms in sync, and delivers the step's contact
// events once it is over, so callbacks may create, move and destroy objects freely. Game code
// reaches it through Physics2D and the physics components.
#include "platform/EngineSystem.hpp"
#include "platform/Math.hpp"
#include "platform/physics/RaycastHit2D.hpp"

#include <memory>
#include <vector>

namespace lb {

class Box2DWorld;
class Collider2D;

class PhysicsWorld : public EngineSystem {
public:
    // Starts from the project settings (assets/physics.json).
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask = -1) const;
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask = -1) const;
    Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = -1) const;
    int OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results,
                         int layerMask = -1) const;
    Collider2D* OverlapPoint(Vector2 point, int layerMask = -1) const;

    // The simulation itself, for the physics components.
    Box2DWorld& backend() { return *impl_; }

private:
    std::unique_ptr<Box2DWorld> impl_;
};

} // namespace lb
