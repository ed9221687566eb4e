/*
 * Loads a tiled background's fields and works out its world size and bounds, keeping the bounds
 * with the transform stamp and size they came from so that they are computed again only when
 * either changes.
 */
#include "platform/render/ScrollingBackground.hpp"

#include "platform/Fields.hpp"

#include <algorithm>

namespace lb {

void ScrollingBackground::Load(Fields& f) {
    LoadRendererFields(f);
    f.Read("sprite", sprite);
    f.Read("color", color);
    f.Read("size", size);
    f.Read("shader", material_.shader);
    f.Read("mainTextureOffset", material_.mainTextureOffset);
    f.Read("mainTextureScale", material_.mainTextureScale);
}

Vector2 ScrollingBackground::worldSize() const {
    // Both components must be positive: a size of (5, 0) falls back to the sprite's own size, or
    // to (0, 0) without a sprite.
    if (size.x > 0 && size.y > 0) return size;
    return sprite ? sprite->size() : Vector2{0, 0};
}

bool ScrollingBackground::WorldBounds(WorldRect& out) const {
    const Vector2 s = worldSize();
    if (!sprite || s.x <= 0 || s.y <= 0) return false;
    BoundsMemo& m = bounds_;
    const std::uint64_t stamp = transform().worldStamp();
    if (m.stamp == stamp && m.size == s) {
        out = m.bounds;
        return true;
    }
    const Pose2D& pose = WorldPose();
    const Vector2 c[4] = {pose.Apply({-s.x / 2, -s.y / 2}), pose.Apply({s.x / 2, -s.y / 2}),
                          pose.Apply({s.x / 2, s.y / 2}), pose.Apply({-s.x / 2, s.y / 2})};
    out = WorldRect::Around(c);
    m = {stamp, s, out};
    return true;
}

} // namespace lb
