/*
 * Files fixtures in one flat list per layer and stores each one's layer and slot in its entry, so
 * removal and refresh need no search. Those stored positions must match the lists at all times.
 * The world box is worked out ahead for fixtures on static bodies and left to query time for the
 * others.
 */
#include "platform/physics/QueryIndex.hpp"

#include <algorithm>
#include <cmath>

namespace lb {

namespace {

b2AABB LocalBox(const b2Shape& s) {
    b2AABB box;
    box.lowerBound.Set(0, 0);
    box.upperBound.Set(0, 0);
    const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
    // The first child replaces the zero box instead of joining it; otherwise the body's origin
    // would be pulled into the result.
    for (int32 k = 0; k < s.GetChildCount(); ++k) {
        b2AABB child;
        s.ComputeAABB(&child, identity, k);
        if (k == 0)
            box = child;
        else
            box.Combine(child);
    }
    return box;
}

} // namespace

void QueryIndex::Add(FixtureEntry& e) {
    e.localBox = LocalBox(*e.QueryShape());
    e.indexLayer = -1;
    e.indexSlot = -1;
    // The layer travels in the filter's groupIndex. An entry outside the range still gets its
    // local box, but keeps slot -1, which Remove and RefreshBody skip.
    const int layer = e.fixture->GetFilterData().groupIndex;
    if (layer < 0 || layer >= 32) return;
    std::vector<Item>& list = layers_[layer];
    e.indexLayer = layer;
    e.indexSlot = static_cast<int>(list.size());
    list.push_back({{}, &e, false});
    Place(list.back());
}

void QueryIndex::Place(Item& it) {
    const b2Body* body = it.entry->fixture->GetBody();
    it.fixed = body->GetType() == b2_staticBody;
    if (!it.fixed) return;
    if (body->IsEnabled()) {
        it.box = WorldBox(*it.entry);
    } else { // overlaps nothing
        it.box.lowerBound.Set(1.0f, 1.0f);
        it.box.upperBound.Set(-1.0f, -1.0f);
    }
}

void QueryIndex::RefreshBody(const b2Body& body) {
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const FixtureEntry* e = EntryOf(f);
        if (e && e->indexLayer >= 0) Place(layers_[e->indexLayer][static_cast<size_t>(e->indexSlot)]);
    }
}

void QueryIndex::Remove(FixtureEntry& e) {
    if (e.indexLayer < 0) return;
    std::vector<Item>& list = layers_[e.indexLayer];
    // The last item fills the gap, so order within a layer is not kept: removing slot 1 of 4 moves
    // slot 3 there and sets its entry's slot to 1.
    list[static_cast<size_t>(e.indexSlot)] = list.back();
    list[static_cast<size_t>(e.indexSlot)].entry->indexSlot = e.indexSlot;
    list.pop_back();
    // Cleared only now, because when e was itself the last item the lines above wrote its old slot
    // back.
    e.indexLayer = -1;
    e.indexSlot = -1;
}

void QueryIndex::Relayer(FixtureEntry& e) {
    if (e.indexLayer == e.fixture->GetFilterData().groupIndex) return;
    // Remove goes by the layer stored in the entry, not the filter, so it still finds the old
    // list.
    Remove(e);
    Add(e);
}

b2AABB QueryIndex::WorldBox(const FixtureEntry& e) {
    const b2Transform& xf = e.fixture->GetBody()->GetTransform();
    const b2Vec2 c = b2Mul(xf, e.localBox.GetCenter());
    const b2Vec2 h = e.localBox.GetExtents();
    // The extents of the turned box along the world axes.
    const b2Vec2 w(std::fabs(xf.q.c) * h.x + std::fabs(xf.q.s) * h.y, std::fabs(xf.q.s) * h.x + std::fabs(xf.q.c) * h.y);
    b2AABB box;
    box.lowerBound = c - w;
    box.upperBound = c + w;
    return box;
}

} // namespace lb
