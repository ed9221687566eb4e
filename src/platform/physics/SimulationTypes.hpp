#pragma once
// Internal: what the physics sources share about the simulation: units and the state a
// collider keeps in it. One game unit is 0.1 m inside the simulation: the game's speeds
// (jumps of 100 units/s, faster falls) stay well below the 2 m a body may travel in one
// step, and its objects (a hero some 8 units tall, tiles of a few units) fall in the size
// range the solver is tuned for. Game code never includes this.
#include "platform/Math.hpp"
#include "platform/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lb {

constexpr float kMetersPerUnit = 0.1f;
constexpr float kUnitsPerMeter = 10.0f;
inline b2Vec2 ToB2(Vector2 v) {
    return {v.x * kMetersPerUnit, v.y * kMetersPerUnit};
}
inline Vector2 FromB2(const b2Vec2& v) {
    return {v.x * kUnitsPerMeter, v.y * kUnitsPerMeter};
}

// One simulation fixture of a collider. Fixtures point back here through their user data.
struct FixtureEntry {
    Collider2D* collider = nullptr;
    b2Fixture* fixture = nullptr;
    // Polygons are simulated shrunk by the solver's skin; queries use the outline as drawn.
    b2PolygonShape nominal;
    bool hasNominal = false;
    // A one-way collider's fixture, and the collider's +y in body-local axes (its solid side).
    bool oneWay = false;
    b2Vec2 up{0, 1};
    // Where the query index holds it, and its query outline's box in body-local axes.
    int indexLayer = -1;
    int indexSlot = -1;
    b2AABB localBox{};
    const b2Shape* QueryShape() const { return hasNominal ? &nominal : fixture->GetShape(); }
};

// A collider's simulation state.
struct ColliderFixtures {
    std::vector<std::unique_ptr<FixtureEntry>> pool; // reused across rebuilds
    int count = 0;
    b2Body* body = nullptr;
    bool ownBody = false;   // a static body of the collider's own
    bool multipart = false; // a pair with it can touch through several contacts at once
    // Tracked colliders need a look every step: those with a body of their own (they follow
    // their transform) and those on a child object of their body (they follow the child).
    bool tracked = false;
    int index = -1; // in the world's collider list
    int layer = 0;
    std::uint64_t chainSig = 0;
    Vector2 ownPosition{};
    float ownAngle = 0;
    float map[6] = {1, 0, 0, 1, 0, 0}; // collider-local units -> body-local units (2x2 + offset)
};

inline FixtureEntry* EntryOf(const b2Fixture* f) {
    return reinterpret_cast<FixtureEntry*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Layers outside 0..31 are in no mask.
inline std::uint32_t LayerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

} // namespace lb
