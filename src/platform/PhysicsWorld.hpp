#pragma once
// Placeholder until the Box2D world lands: steps nothing.
#include "platform/EngineSystem.hpp"

namespace lb {
class PhysicsWorld : public EngineSystem {
public:
    void FixedStep(float) override {}
};
} // namespace lb
