#pragma once
// Which of the render system's renderers a frame has to look at. Most of a level never
// moves: a renderer found unchanged for kStillAfter frames in a row (same transform stamp,
// liveness, and sprite and flips, or tiles) rests. A resting renderer that can show sits
// in a grid of world cells by its bounds, so a frame looks only at the cells about the
// view; one that cannot (not live, or nothing to draw) is only kept. Nothing of a resting
// renderer is looked at per frame but a sprite's sprite and flips: its transform is
// watched (one shared count of changes, compared once a frame, and the stamps are
// compared only when it moved), being shown or hidden and a chunk's new tiles are
// reported. A changed renderer is "moving" again: looked at every frame until it has
// stayed unchanged long enough to rest again.
//
// Only sprites and tile chunks rest while live: what else draws (backgrounds that follow
// the view, particles) changes every frame anyway.
#include "platform/Transform.hpp"
#include "platform/render/SpatialGrid.hpp"

#include <cstdint>
#include <vector>

namespace lb {

class Renderer;
class SpriteRenderer;
struct Sprite;

class RendererIndex {
public:
    // Frames a renderer stays unchanged before it rests: what stops only for a moment (a
    // body between two bounces, a sprite between two animation frames) does not churn.
    static constexpr int kStillAfter = 30;
    // World units per cell side: a camera view covers a few cells at the game's zoom.
    static constexpr float kCellSize = 32;

    RendererIndex();

    void Add(Renderer& r);
    void Remove(Renderer& r);
    // Something the index cannot see changed (shown, hidden, new tiles).
    void Changed(Renderer& r);

    // Once per frame, before anything is looked at: moving renderers unchanged for long
    // enough rest, and resting ones that changed move again.
    void Refresh();
    // The same check of the resting ones alone (something may have changed them since the
    // last check); calls demoted(Renderer&) for each that moves again.
    template <class F> void Recheck(F&& demoted) {
        // Reported ones first, then (when a watched transform changed) every stamp, then
        // the sprites; each demotion is seen at once by the render system's pass.
        while (!reported_.empty()) {
            Renderer* r = reported_.back();
            reported_.pop_back();
            if (Unqueue(*r)) demoted(*r);
        }
        if (Transform::watchedChanges() != watched_) {
            watched_ = Transform::watchedChanges();
            for (std::size_t i = still_.size(); i-- > 0;)
                if (!Unchanged(*still_[i])) {
                    Renderer* r = still_[i];
                    Demote(*r);
                    demoted(*r);
                }
        }
        for (std::size_t i = sprites_.size(); i-- > 0;)
            if (!SpriteUnchanged(sprites_[i])) {
                Renderer* r = RendererOf(sprites_[i]);
                Demote(*r);
                demoted(*r);
            }
    }

    // Calls f(Renderer*) once for every renderer whose bounds may meet `area` now: every
    // moving one, and the resting ones placed near it. In no particular order.
    template <class F> void ForEachNear(const WorldRect& area, F&& f) const {
        for (Renderer* r : moving_) f(r);
        for (Renderer* r : aside_) f(r);
        grid_.Query(area, f);
    }

    // The renderers whose visible flag is set, kept by the render system.
    const std::vector<Renderer*>& visible() const { return visible_; }
    void SetVisible(Renderer& r, bool visible);

    // For tests: how many renderers rest, and how many of those sit in the grid.
    std::size_t stillCount() const { return still_.size(); }
    std::size_t griddedCount() const { return grid_.count(); }

private:
    enum Place : std::uint8_t { kMoving, kGridded, kAside, kHidden };
    // A resting live sprite: what it was put away with.
    struct StillSprite {
        const SpriteRenderer* renderer;
        const Sprite* sprite;
        bool flipX, flipY;
    };
    bool Unchanged(const Renderer& r) const;
    static bool SpriteUnchanged(const StillSprite& s);
    static Renderer* RendererOf(const StillSprite& s);
    bool Unqueue(Renderer& r);
    void Take(Renderer& r);
    static bool MayRestLive(const Renderer& r);
    void Promote(Renderer& r);
    void Demote(Renderer& r);
    void Unrest(Renderer& r);
    static void Unlist(std::vector<Renderer*>& list, Renderer& r);

    std::vector<Renderer*> moving_;
    std::vector<Renderer*> still_;
    std::vector<StillSprite> sprites_;
    // Resting, able to show, but refused by the grid (too large or too far): always looked at.
    std::vector<Renderer*> aside_;
    std::vector<Renderer*> visible_;
    std::vector<Renderer*> reported_;
    SpatialGrid<Renderer> grid_;
    std::uint64_t watched_ = 0;
};

} // namespace lb
