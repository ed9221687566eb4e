#pragma once
// Project-wide physics settings: the 32 layer names, which layers collide with which, and
// gravity. Read once from assets/physics.json; the physics world takes a copy that game code
// may change at run time (ignoring layer pairs, gravity).
#include "platform/Math.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lb {

class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    PhysicsSettings(); // the built-in defaults (the same values as assets/physics.json)

    // Replaces these settings with the file's; on error returns false with a message naming
    // the file and the field, and leaves these settings unchanged.
    bool LoadFile(const std::string& path, std::string& error);

    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // Empty for unnamed layers and indices out of range.
    const std::string& LayerToName(int layer) const;

    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // Bit j set: layer `layer` collides with layer j.
    std::uint32_t CollisionMask(int layer) const;

    Vector2 gravity; // game units per second squared

    // The settings every new physics world starts from: assets/physics.json, read on first
    // use (a missing or bad file is logged and the built-in defaults are used).
    static const PhysicsSettings& Project();
    // Reads the project settings from a file now (the game calls it at start-up so a bad
    // file is reported with the loader's message).
    static bool LoadProject(const std::string& path, std::string& error);

private:
    std::array<std::string, kLayerCount> names_;
    std::array<std::uint32_t, kLayerCount> collides_;
};

} // namespace lb
