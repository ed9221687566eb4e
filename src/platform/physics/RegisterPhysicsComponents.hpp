#pragma once

namespace lb {
// Registers Rigidbody2D and the collider types under their type names.
void RegisterPhysicsComponents();
} // namespace lb
