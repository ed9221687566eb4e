/*
 * Turns layer names into indices and bit masks through the project's PhysicsSettings; both GetMask
 * overloads join the single-layer masks that MaskOf returns.
 */
#include "platform/physics/LayerMask.hpp"

#include "platform/Log.hpp"
#include "platform/physics/PhysicsSettings.hpp"

namespace lb {

namespace {
int MaskOf(std::string_view name) {
    const int layer = PhysicsSettings::Project().NameToLayer(name);
    if (layer < 0) {
        Log::Line("LayerMask: unknown layer \"" + std::string(name) + "\"");
        return 0;
    }
    // Shifted as unsigned because layer 31 lands on the sign bit of an int; layer 3 gives 8.
    return static_cast<int>(1u << layer);
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsSettings::Project().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsSettings::Project().LayerToName(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // An empty list leaves 0, a mask without any layer.
    int mask = 0;
    for (std::string_view n : names)
        mask |= MaskOf(n);
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& n : names)
        mask |= MaskOf(n);
    return mask;
}

} // namespace lb
