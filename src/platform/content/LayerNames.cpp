/*
 * Passes layer names on to the physics layer lookup.
 */
#include "platform/content/LayerNames.hpp"

#include "platform/physics/LayerMask.hpp"

namespace lb {

int LayerByName(const std::string& name) {
    return LayerMask::NameToLayer(name);
}

} // namespace lb
