#pragma once
// An axis-aligned rectangle in world units (y up).
#include "platform/Math.hpp"

namespace lb {

struct WorldRect {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool Overlaps(const WorldRect& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
    // The smallest upright rectangle holding a quad's four corners.
    static WorldRect Around(const Vector2 (&c)[4]) {
        WorldRect r{c[0].x, c[0].y, c[0].x, c[0].y};
        for (const Vector2& p : c) {
            r.minX = p.x < r.minX ? p.x : r.minX;
            r.maxX = p.x > r.maxX ? p.x : r.maxX;
            r.minY = p.y < r.minY ? p.y : r.minY;
            r.maxY = p.y > r.maxY ? p.y : r.maxY;
        }
        return r;
    }
};

} // namespace lb
