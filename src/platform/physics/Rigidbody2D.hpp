#pragma once
// A 2D rigid body. Colliders on its object and on its children (down to the next body)
// become parts of it. Values are in game units: positions in units, velocities in units/s,
// forces in mass * units/s^2; angles in degrees. The body takes its pose from the transform
// when it is enabled and whenever game code moves the transform; after every physics step
// the body's x, y and spin about z are written back (z and a facing half-turn are kept).
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"

#include <cstdint>
#include <vector>

class b2Body;

namespace lb {

class Box2DWorld;
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Behaviour {
public:
    ~Rigidbody2D() override;
    std::string_view TypeName() const override { return "Rigidbody2D"; }
    using ReusableAs = Rigidbody2D;
    void LeaveSystemsForReuse() override;
    void ReserveForPlay() override { colliders_.reserve(2); } // destroyed copies are reset and reused
    // bodyType ("Dynamic", "Kinematic", "Static"), simulated, gravityScale, mass, linearDrag,
    // angularDrag, freezeRotation (or fixedRotation), velocity.
    void Load(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    // A body that is not simulated does not move, collide, report contacts or show in queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass); // clamped to a small positive minimum
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    bool fixedRotation() const { return freezeRotation_; }
    void SetFixedRotation(bool fixed) { SetFreezeRotation(fixed); }

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose (the transform shows it after each step).
    Vector2 position() const;
    float rotation() const; // degrees
    // Teleports the body and its transform now.
    void SetPosition(Vector2 p);
    void SetRotation(float degrees);

    // Force: acts during the next physics step (forces added between two steps add up).
    // Impulse: changes the velocity at once by impulse / mass.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to p during the next step, sweeping through what lies between (a
    // kinematic body ends exactly at p); its velocity is restored afterwards.
    void MovePosition(Vector2 p);

    bool IsAwake() const;
    void WakeUp();

    // Colliders that are currently parts of this body.
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

private:
    friend class Box2DWorld;
    friend class KinematicTriggers;

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    // Kept while there is no body (before enabling, after disabling).
    Vector2 velocity_{};
    float angularVelocity_ = 0;

    // Owned by the physics world.
    Box2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    int index_ = -1;
    std::uint64_t chainSig_ = 0; // the transform chain as last seen by physics
    Vector2 seenPosition_{};     // the transform's world pose as last seen by physics
    float seenAngle_ = 0;
    float lastX_ = 0, lastY_ = 0, lastAngle_ = 0; // body pose (metres, radians) last written
    float linear_[4] = {1, 0, 0, 1};              // mirror/scale of the transform relative to the body frame
    bool moveTarget_ = false;
    Vector2 moveTo_{};
    Vector2 velocityBeforeMove_{};
};

} // namespace lb
