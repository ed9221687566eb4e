#include "platform/render/BodyTracking.hpp"

namespace lb {

void CollectSimulatedBodies(std::vector<Transform*>&) {}

} // namespace lb
