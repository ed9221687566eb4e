#pragma once
// Which transforms the physics steps move: the render system records their poses after
// every step to draw them smoothly between steps.
#include <vector>

namespace lb {

class Transform;

// Appends the transform of every simulated, non-static body of the running engine.
void CollectSimulatedBodies(std::vector<Transform*>& out);

} // namespace lb
