#pragma once
// The simulation behind PhysicsWorld, over Box2D. Only physics sources include this header;
// game code never sees Box2D. One game unit is 0.1 m inside the simulation: the game's
// speeds (jumps of 100 units/s, faster falls) stay well below the 2 m a body may travel in
// one step, and its objects (a hero some 8 units tall, tiles of a few units) fall in the
// size range the solver is tuned for.
#include "platform/Math.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/RaycastHit2D.hpp"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lb {

class Rigidbody2D;
class Transform;

constexpr float kMetersPerUnit = 0.1f;
constexpr float kUnitsPerMeter = 10.0f;
inline b2Vec2 ToB2(Vector2 v) { return {v.x * kMetersPerUnit, v.y * kMetersPerUnit}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x * kUnitsPerMeter, v.y * kUnitsPerMeter}; }

// One simulation fixture of a collider. Fixtures point back here through their user data.
struct FixtureEntry {
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;
    // Polygons are simulated shrunk by the solver's skin; queries use the outline as drawn.
    b2PolygonShape nominal;
    bool hasNominal = false;
    const b2Shape* QueryShape() const { return hasNominal ? &nominal : fixture->GetShape(); }
};

// A collider's simulation state.
struct ColliderFixtures {
    std::vector<std::unique_ptr<FixtureEntry>> pool; // reused across rebuilds
    int count = 0;
    b2Body* body = nullptr;
    bool ownBody = false;   // a static body of the collider's own
    bool multipart = false; // a pair with it can touch through several contacts at once
    // Tracked colliders need a look every step: those with a body of their own (they follow
    // their transform) and those on a child object of their body (they follow the child).
    bool tracked = false;
    int index = -1; // in the world's collider list
    int layer = 0;
    std::uint64_t chainSig = 0;
    Vector2 ownPosition{};
    float ownAngle = 0;
    float map[6] = {1, 0, 0, 1, 0, 0}; // collider-local units -> body-local units (2x2 + offset)
};

class Box2DWorld final : public b2ContactListener, public b2ContactFilter {
public:
    explicit Box2DWorld(const PhysicsSettings& settings);
    ~Box2DWorld() override;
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

    RaycastHit2D Linecast(Vector2 from, Vector2 to, int layerMask) const;
    Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask) const;
    int OverlapCircleAll(Vector2 center, float radius, int layerMask, std::vector<Collider2D*>& out) const;
    Collider2D* OverlapPoint(Vector2 point, int layerMask) const;
    bool ColliderOverlapsPoint(const Collider2D& c, Vector2 point) const;
    Bounds2D ColliderBounds(const Collider2D& c) const;

    Vector2 gravity() const { return settings_.gravity; }
    void SetGravity(Vector2 g);
    const PhysicsSettings& settings() const { return settings_; }
    void SetLayersCollide(int a, int b, bool collide);

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    struct RawContact;
    struct PendingEvent;
    class FixtureBuilder;

    void SyncBeforeStep(float dt);
    void WriteBack();
    void WriteBody(Rigidbody2D& rb, bool checkChain);
    void DeliverEvents();
    void Deliver(const PendingEvent& e);
    int CountTouching(Collider2D& a, Collider2D& b) const;

    Rigidbody2D* FindBodyFor(const Collider2D& c) const;
    void Attach(Collider2D& c);
    void Detach(Collider2D& c);
    void BuildFixtures(Collider2D& c, const float map[6]);
    void DestroyFixtures(Collider2D& c);
    void RebuildAttached(Rigidbody2D& rb);
    // The affine map from the component's object's local units to the frame's body-local units.
    void ColliderMap(const Component& c, const Transform& bodyFrame, float map[6]) const;

    PhysicsSettings settings_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> scratchColliders_;
    std::vector<std::pair<int, Rigidbody2D*>> parented_;
    std::vector<RawContact> raw_, delivering_;
    std::vector<std::uint32_t> order_;
    std::vector<PendingEvent> pending_;
    std::uint32_t seq_ = 0;
    // Last member: destroyed first, while the contact buffers above still exist.
    b2World world_;
};

} // namespace lb
