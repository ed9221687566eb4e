#pragma once
// Internal: the simulation's fixtures by layer, each with its outline's box in its body's
// axes, so a query walks only the layers in its mask. Kept in step by the world as fixtures
// are made, destroyed and moved between layers; poses are read from the bodies at query time.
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

    // Calls f(FixtureEntry&) for every indexed fixture on a layer of `mask`.
    template <class F>
    void ForEach(std::uint32_t mask, F&& f) const {
        for (int layer = 0; mask; ++layer, mask >>= 1)
            if (mask & 1u)
                for (FixtureEntry* e : layers_[layer])
                    f(*e);
    }

    // The box that holds the entry's query outline where its body stands now.
    static b2AABB WorldBox(const FixtureEntry& e);

private:
    std::vector<FixtureEntry*> layers_[32];
};

} // namespace lb
