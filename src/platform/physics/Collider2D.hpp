#pragma once
// Base of the 2D colliders. A collider becomes part of the nearest enabled Rigidbody2D on its
// object or a parent; with none, it gets a static body of its own that follows its transform
// when game code moves it. Its layer is its object's layer. Disabling the component or
// deactivating the object takes it out of the simulation and out of every query.
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"

#include <cstdint>
#include <memory>

namespace lb {

class Box2DWorld;
class ContactEvents;
class PhysicsQueries;
class Rigidbody2D;
struct ColliderFixtures;

// A world-space axis-aligned box.
struct Bounds2D {
    Vector2 min, max;
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
    Vector2 extents() const { return size() * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Receives a collider's geometry in its object's local units, before the collider's offset
// (which the receiver adds). The transform's scale, turns and mirroring apply on top.
class ShapeSink {
public:
    virtual void Box(Vector2 center, Vector2 size) = 0;
    virtual void Circle(Vector2 center, float radius) = 0;
    virtual void Polygon(const Vector2* points, int count) = 0;
    // A line through the points; a loop also joins the last point to the first. Edges
    // collide from both sides.
    virtual void Edges(const Vector2* points, int count, bool loop) = 0;

protected:
    ~ShapeSink() = default;
};

class Collider2D : public Behaviour {
public:
    Collider2D();
    // Copies carry the settings only; the copy is not in any simulation.
    Collider2D(const Collider2D& o);
    Collider2D& operator=(const Collider2D& o);
    ~Collider2D() override;
    void LeaveSystemsForReuse() override;
    void ReserveForPlay() override;
    // isTrigger, oneWay, offset, friction, bounciness (and each shape's own fields).
    void Load(Fields& f) override;
    void OnEnable() final;
    void OnDisable() final;

    // A trigger reports OnTriggerEnter2D/Exit2D for what overlaps it and does not push back.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // A one-way collider (a girder) is solid only for what comes down onto its top: a shape
    // whose lowest point is below the top (up being the collider's own +y) when it first
    // touches passes through it, up or down, without collision events, until they part or
    // it has risen clear of the top. Line casts that travel upward pass through it too; casts
    // down or sideways and the overlap queries see it as solid, so a body standing on it
    // finds ground under its feet. No effect on triggers.
    bool oneWay() const { return oneWay_; }
    void SetOneWay(bool oneWay);

    // The body this collider is part of; null for one with a static body of its own, or while
    // it is not in the simulation.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    int layer() const;
    // World bounds of the shape as the simulation sees it (a point at the transform when the
    // collider is not in the simulation).
    Bounds2D bounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether the collider is in the simulation (enabled, on an active object, with a shape
    // of non-zero size).
    bool hasShape() const;

    virtual void DescribeShape(ShapeSink& sink) const = 0;

protected:
    // Subclasses call this after a change of their geometry (size, radius, points).
    void GeometryChanged();

private:
    friend class Box2DWorld;
    friend class ContactEvents;
    friend class PhysicsQueries;

    bool isTrigger_ = false;
    bool oneWay_ = false;
    Vector2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;

    // Owned by the physics world.
    Box2DWorld* world_ = nullptr;
    Rigidbody2D* attached_ = nullptr;
    std::unique_ptr<ColliderFixtures> fx_;
};

} // namespace lb
