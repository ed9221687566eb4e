#pragma once
// The simulation behind PhysicsWorld, over Box2D: bodies and colliders, keeping them in
// step with their transforms, stepping, and handing contacts and queries to their own
// classes. Only physics sources include this header; game code never sees Box2D.
#include "platform/physics/ContactEvents.hpp"
#include "platform/physics/KinematicTriggers.hpp"
#include "platform/physics/PhysicsQueries.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/RaycastHit2D.hpp"
#include "platform/physics/SimulationTypes.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lb {

class Rigidbody2D;
class Transform;

class Box2DWorld final {
public:
    explicit Box2DWorld(const PhysicsSettings& settings);
    ~Box2DWorld();
    Box2DWorld(const Box2DWorld&) = delete;
    Box2DWorld& operator=(const Box2DWorld&) = delete;

    // Teleports what game code moved, steps, writes poses back, delivers contact events.
    void Step(float dt);

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void ApplyBodySettings(Rigidbody2D& rb);
    void RefreshMass(Rigidbody2D& rb);
    void Teleport(Rigidbody2D& rb, Vector2 position, float degrees);

    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);
    void ApplyColliderMaterial(Collider2D& c);

    // Queries see each collider's current layer.
    const PhysicsQueries& queries() {
        SyncLayers();
        return queries_;
    }

    Vector2 gravity() const { return settings_.gravity; }
    void SetGravity(Vector2 g);
    const PhysicsSettings& settings() const { return settings_; }
    void SetLayersCollide(int a, int b, bool collide);

private:
    // Copies changed object layers into the fixtures (only after some layer changed).
    void SyncLayers();
    void SyncBeforeStep(float dt);
    void WakeBodiesUnder(const b2Body& moved);
    void WriteBack();
    void WriteBody(Rigidbody2D& rb, bool checkChain);

    Rigidbody2D* FindBodyFor(const Collider2D& c) const;
    void Attach(Collider2D& c);
    // Wakes resting bodies the collider's new shape overlaps: a sleeping body gets no new
    // contacts, so a collider switched on over a body at rest would never touch it.
    void WakeOverlapping(Collider2D& c);
    void Detach(Collider2D& c);
    void BuildFixtures(Collider2D& c, const float map[6]);
    void DestroyFixtures(Collider2D& c);
    void RebuildAttached(Rigidbody2D& rb);
    // The affine map from the component's object's local units to the frame's body-local units.
    void ColliderMap(const Component& c, const Transform& bodyFrame, float map[6]) const;

    PhysicsSettings settings_;
    std::vector<Rigidbody2D*> bodies_;
    // The body of each object that has one in this world: a collider finds its body by
    // walking up its parents, without scanning every component of each (a tile layer's
    // object holds thousands of colliders).
    std::unordered_map<const GameObject*, Rigidbody2D*> bodyByObject_;
    // Map nodes of bodies gone, reused by the next (shots come and go all through play).
    std::vector<std::unordered_map<const GameObject*, Rigidbody2D*>::node_type> spareBodyNodes_;
    void MapBody(const GameObject& g, Rigidbody2D& rb);
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> scratchColliders_;
    std::vector<std::pair<int, Rigidbody2D*>> parented_;
    // Box2D reports the contacts of shapes it destroys, up to its own end: it goes before them.
    ContactEvents contacts_;
    b2World world_;
    QueryIndex index_;
    PhysicsQueries queries_;
    std::uint64_t layerEpoch_ = ~std::uint64_t{0};
    KinematicTriggers kinematicTriggers_;
};

} // namespace lb
