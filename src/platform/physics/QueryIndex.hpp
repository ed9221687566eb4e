#pragma once
// Internal: the simulation's fixtures by layer, so a query walks only the layers in its mask.
// Each keeps its query outline's box: in its body's axes, and in the world for fixtures of
// static bodies, which move only when the world moves them (it calls `RefreshBody`); the
// others are placed from their body at query time. Kept in step by the world as fixtures
// are made, destroyed and moved between layers.
#include "platform/physics/SimulationTypes.hpp"

#include <cstdint>
#include <vector>

namespace lb {

class QueryIndex {
public:
    // `e.fixture` exists; files it under the layer in its filter (outside 0..31: nowhere).
    void Add(FixtureEntry& e);
    // Before its fixture is destroyed.
    void Remove(FixtureEntry& e);
    // After the fixture's filter took a new layer.
    void Relayer(FixtureEntry& e);
    // After the body was moved, switched on or off, or changed its type.
    void RefreshBody(const b2Body& body);

    // Calls f(FixtureEntry&) for every fixture on a layer of `mask` whose outline's box may
    // overlap `box`, in a simulated body.
    template <class F>
    void ForEach(std::uint32_t mask, const b2AABB& box, F&& f) const {
        for (int layer = 0; mask; ++layer, mask >>= 1) {
            if (!(mask & 1u)) continue;
            for (const Item& it : layers_[layer]) {
                if (it.fixed) {
                    if (!b2TestOverlap(it.box, box)) continue;
                } else if (!it.entry->fixture->GetBody()->IsEnabled() || !b2TestOverlap(WorldBox(*it.entry), box)) {
                    continue;
                }
                f(*it.entry);
            }
        }
    }

    // The box that holds the entry's query outline where its body stands now.
    static b2AABB WorldBox(const FixtureEntry& e);

private:
    struct Item {
        b2AABB box;          // where the outline lies, when `fixed`
        FixtureEntry* entry;
        bool fixed;          // on a static body: `box` holds (empty while it is not simulated)
    };
    void Place(Item& it);

    std::vector<Item> layers_[32];
};

} // namespace lb
