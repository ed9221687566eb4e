/*
 * Loads a sprite renderer's fields and works out where its image lies in the world. Corners builds
 * the four points for a given pose; WorldBounds feeds it the current pose and remembers the
 * resulting rectangle.
 */
#include "platform/render/SpriteRenderer.hpp"

#include "platform/Fields.hpp"

#include <algorithm>

namespace lb {

void SpriteRenderer::Load(Fields& f) {
    LoadRendererFields(f);
    f.Read("sprite", sprite);
    f.Read("color", color);
    f.Read("shader", shader);
    f.Read("flipX", flipX);
    f.Read("flipY", flipY);
}

bool SpriteRenderer::Corners(const Pose2D& pose, Vector2 (&out)[4]) const {
    if (!sprite || sprite->w <= 0 || sprite->h <= 0) return false;
    const Vector2 size = sprite->size();
    // Edges of the image's left, right, bottom and top sides about the pivot; a flip
    // mirrors them about the pivot, as the object's own mirroring does.
    float left = -sprite->pivot.x * size.x, right = left + size.x;
    float bottom = -sprite->pivot.y * size.y, top = bottom + size.y;
    // With width 4 and pivot.x 0.25 the edges are -1 and 3; flipped they become 1 and -3. Left
    // then lies right of right, which keeps each corner tied to its image corner.
    if (flipX) {
        left = -left;
        right = -right;
    }
    if (flipY) {
        bottom = -bottom;
        top = -top;
    }
    out[0] = pose.Apply({left, bottom});
    out[1] = pose.Apply({right, bottom});
    out[2] = pose.Apply({right, top});
    out[3] = pose.Apply({left, top});
    return true;
}

bool SpriteRenderer::WorldBounds(WorldRect& out) const {
    const std::uint64_t stamp = transform().worldStamp();
    BoundsMemo& m = bounds_;
    // A failed result is remembered too; out is left unwritten then.
    if (m.stamp != stamp || m.sprite != sprite || m.flipX != flipX || m.flipY != flipY) {
        Vector2 c[4];
        m.has = Corners(WorldPose(), c);
        if (m.has) m.bounds = WorldRect::Around(c);
        m.stamp = stamp;
        m.sprite = sprite;
        m.flipX = flipX;
        m.flipY = flipY;
    }
    if (m.has) out = m.bounds;
    return m.has;
}

} // namespace lb
