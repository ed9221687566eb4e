#pragma once
// The result of a line cast or ray cast: the collider hit (or none), the hit point, the
// surface normal there, the distance from the start and the fraction of the line travelled.
// A cast that starts inside a collider hits it at the start: fraction 0, distance 0,
// point = start, normal against the cast's direction.
#include "platform/Math.hpp"

namespace lb {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{};
    Vector2 normal{};
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
    Rigidbody2D* rigidbody() const;
};

} // namespace lb
