#pragma once
// What a behaviour receives in OnCollisionEnter2D/Exit2D. Seen from the receiving side:
// `collider` is the other, incoming collider and `otherCollider` the receiver's own;
// gameObject()/transform()/rigidbody() are the incoming collider's. Contact normals point
// from the incoming collider towards the receiver's, and relativeVelocity is the incoming
// body's velocity minus the receiver's at the moment the contact began (zero on exit).
#include "platform/Math.hpp"

namespace lb {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point{};
    Vector2 normal{};
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;      // the incoming collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr; // the receiver's body, if any
    Vector2 relativeVelocity{};
    int contactCount = 0;
    ContactPoint2D contacts[2];

    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace lb
