/*
 * Sorts renderers into a moving list, compared with their marks on each Refresh, and resting lists
 * that are left alone until a watched transform, a report or a sprite check shows a change.
 * Promote carries a renderer from moving to resting and Demote brings it back; Take records in its
 * mark the state that Unchanged later compares. The moving, still, sprite and visible lists drop
 * an entry by putting the last one in its slot, so the position in that entry's mark has to be
 * corrected each time and no list keeps its order.
 */
#include "platform/render/RendererIndex.hpp"

#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TileChunkRenderer.hpp"

#include <algorithm>

namespace lb {

// Starting from the present count keeps the first Recheck from scanning for transform changes made
// before this index existed.
RendererIndex::RendererIndex() : grid_(kCellSize), watched_(Transform::watchedChanges()) {}

void RendererIndex::Add(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    m = {};
    m.transform = &r.transform();
    // Take reads the stamp through m.transform, so that has to be set first.
    Take(r);
    m.place = kMoving;
    m.pos = static_cast<std::uint32_t>(moving_.size());
    moving_.push_back(&r);
}

void RendererIndex::Remove(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    if (m.listedVisible) SetVisible(r, false);
    if (m.queued) Unlist(reported_, r);
    // Its transform may already be gone: it stays counted as watched (see Watch).
    m.watching = false;
    // A cleared mark reads as kMoving at position 0, so the identity check is what keeps a second
    // Remove from dropping the renderer that sits there.
    if (m.place == kMoving) {
        if (m.pos < moving_.size() && moving_[m.pos] == &r) {
            Renderer* last = moving_.back();
            moving_[m.pos] = last;
            last->mark_.pos = m.pos;
            moving_.pop_back();
        }
    } else {
        Unrest(r);
    }
    m = {};
}

void RendererIndex::Changed(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    // A moving renderer is compared every frame anyway, a queued one is listed already, and a null
    // transform means the mark was cleared.
    if (m.place == kMoving || m.queued || !m.transform) return;
    m.queued = true;
    reported_.push_back(&r);
}

bool RendererIndex::Unqueue(Renderer& r) {
    r.mark_.queued = false;
    // One hidden and shown again between two checks matches its mark once more and goes on
    // resting.
    if (r.mark_.place == kMoving || Unchanged(r)) return false;
    Demote(r);
    return true;
}

void RendererIndex::SetVisible(Renderer& r, bool visible) {
    Renderer::IndexMark& m = r.mark_;
    if (visible == m.listedVisible) return;
    m.listedVisible = visible;
    if (visible) {
        m.visiblePos = static_cast<std::uint32_t>(visible_.size());
        visible_.push_back(&r);
        return;
    }
    Renderer* last = visible_.back();
    visible_[m.visiblePos] = last;
    last->mark_.visiblePos = m.visiblePos;
    visible_.pop_back();
}

bool RendererIndex::MayRestLive(const Renderer& r) {
    return r.kind() == RenderKind::Sprite || r.kind() == RenderKind::Tiles;
}

bool RendererIndex::Unchanged(const Renderer& r) const {
    const Renderer::IndexMark& m = r.mark_;
    if (r.isActiveAndEnabled() != m.live) return false;
    // Nothing of a dead renderer shows, wherever it is and whatever it holds.
    if (!m.live) return true;
    if (m.transform->worldStamp() != m.stamp) return false;
    switch (r.kind()) {
    case RenderKind::Sprite: {
        const auto& s = static_cast<const SpriteRenderer&>(r);
        return s.sprite == m.sprite && s.flipX == m.flipX && s.flipY == m.flipY;
    }
    case RenderKind::Tiles: return static_cast<const TileChunkRenderer&>(r).tiles().size() == m.shape;
    default: return true;
    }
}

// Compares the copy in the list, not the mark. The raw sprite address can be trusted to mean the
// same sprite because the mark's own reference keeps that one alive, so a new sprite cannot take
// its address meanwhile.
bool RendererIndex::SpriteUnchanged(const StillSprite& s) {
    const SpriteRenderer& r = *s.renderer;
    return r.sprite.get() == s.sprite && r.flipX == s.flipX && r.flipY == s.flipY;
}

Renderer* RendererIndex::RendererOf(const StillSprite& s) { return const_cast<SpriteRenderer*>(s.renderer); }

void RendererIndex::Take(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    m.live = r.isActiveAndEnabled();
    m.stamp = m.transform->worldStamp();
    switch (r.kind()) {
    case RenderKind::Sprite: {
        const auto& s = static_cast<const SpriteRenderer&>(r);
        if (m.sprite != s.sprite) m.sprite = s.sprite;
        m.flipX = s.flipX;
        m.flipY = s.flipY;
        break;
    }
    case RenderKind::Tiles: m.shape = static_cast<const TileChunkRenderer&>(r).tiles().size(); break;
    default: break;
    }
}

void RendererIndex::Refresh() {
    for (std::size_t i = 0; i < moving_.size();) {
        Renderer& r = *moving_[i];
        Renderer::IndexMark& m = r.mark_;
        if (!Unchanged(r)) {
            Take(r);
            m.unchanged = 0;
        } else if (m.unchanged < kStillAfter) {
            ++m.unchanged;
        }
        // The count stops at kStillAfter, so a live background can stay there without overflowing
        // it. After a change, the 30th unchanged pass in a row brings the count to 30 and promotes
        // in that same pass.
        if (m.unchanged >= kStillAfter && (!m.live || MayRestLive(r))) {
            Promote(r); // moves the last moving renderer into slot i
            continue;
        }
        ++i;
    }
    Recheck([](Renderer&) {});
}

void RendererIndex::Promote(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    Renderer* last = moving_.back();
    moving_[m.pos] = last;
    last->mark_.pos = m.pos;
    moving_.pop_back();

    WorldRect b;
    if (!m.live || !r.WorldBounds(b)) m.place = kHidden;
    else if (grid_.Insert(&r, b, m.cells)) m.place = kGridded;
    else {
        m.place = kAside;
        aside_.push_back(&r);
    }
    // From here pos is a place in still_, no longer in moving_.
    m.pos = static_cast<std::uint32_t>(still_.size());
    still_.push_back(&r);
    if (m.live) {
        // Where a dead one is does not matter: coming alive is reported.
        m.transform->Watch();
        m.watching = true;
        if (r.kind() == RenderKind::Sprite) {
            m.spriteListed = true;
            m.spritePos = static_cast<std::uint32_t>(sprites_.size());
            sprites_.push_back({static_cast<const SpriteRenderer*>(&r), m.sprite.get(), m.flipX, m.flipY});
        }
    }
}

// Leaves the resting lists and the grid but neither ends the watch nor joins moving_: Remove
// cannot rely on the transform, and Demote does both itself.
void RendererIndex::Unrest(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    if (m.pos < still_.size() && still_[m.pos] == &r) {
        Renderer* last = still_.back();
        still_[m.pos] = last;
        last->mark_.pos = m.pos;
        still_.pop_back();
    }
    if (m.spriteListed) {
        m.spriteListed = false;
        const StillSprite last = sprites_.back();
        sprites_[m.spritePos] = last;
        RendererOf(last)->mark_.spritePos = m.spritePos;
        sprites_.pop_back();
    }
    if (m.place == kGridded) grid_.Remove(&r, m.cells);
    if (m.place == kAside) Unlist(aside_, r);
    m.place = kMoving;
}

// Recheck walks its lists from the end, so the entry swapped into the freed slot has already been
// compared.
void RendererIndex::Demote(Renderer& r) {
    Renderer::IndexMark& m = r.mark_;
    Unrest(r);
    if (m.watching) {
        m.transform->Unwatch();
        m.watching = false;
    }
    Take(r);
    m.unchanged = 0;
    m.pos = static_cast<std::uint32_t>(moving_.size());
    moving_.push_back(&r);
}

void RendererIndex::Unlist(std::vector<Renderer*>& list, Renderer& r) {
    auto it = std::find(list.begin(), list.end(), &r);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

} // namespace lb
