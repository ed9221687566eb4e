/*
 * Turns outlines into convex counter-clockwise pieces small enough for the simulation, and shrinks
 * convex outlines. ConvexPieces drives most of it: it welds close points, fixes the winding, then
 * takes either the hull, fanned when too large, or ear clipping for concave outlines. The sign of
 * the cross product decides throughout, positive meaning a left turn, so the helpers rely on
 * counter-clockwise input. Working lists are borrowed from scratch storage or the caller.
 */
#include "platform/physics/ShapeGeometry.hpp"

#include "platform/ScratchList.hpp"

#include <algorithm>
#include <cmath>

namespace lb::geom {

namespace {
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
float Cross3(Vector2 o, Vector2 a, Vector2 b) {
    return Cross(a - o, b - o);
}

// Expects a counter-clockwise triangle. Points on an edge or corner count as inside.
bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross3(a, b, p) >= 0 && Cross3(b, c, p) >= 0 && Cross3(c, a, p) >= 0;
}
} // namespace

// Shoelace sum: positive for counter-clockwise points, negative for clockwise, 0 for an empty
// list.
float SignedArea(const std::vector<Vector2>& pts) {
    float a = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i)
        a += Cross(pts[i], pts[(i + 1) % n]);
    return a * 0.5f;
}

void RemoveNearDuplicates(std::vector<Vector2>& pts, float weld, bool closed) {
    // In place: each point is compared with the last one kept.
    std::size_t kept = 0;
    // With weld 1 and x values 0, 0.5, 1.2, the 0.5 goes and 1.2 stays, since it is measured from
    // 0.
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (kept == 0 || Vector2::Distance(pts[kept - 1], pts[i]) >= weld) pts[kept++] = pts[i];
    if (closed)
        while (kept > 1 && Vector2::Distance(pts[0], pts[kept - 1]) < weld)
            --kept;
    pts.resize(kept);
}

void ConvexPieceList::Add(const Vector2* p, std::size_t n) {
    points_.insert(points_.end(), p, p + n);
    // Stores the end as an index, not a pointer, because points_ may move its storage as it grows.
    ends_.push_back(static_cast<int>(points_.size()));
}

bool IsConvex(const std::vector<Vector2>& ccw) {
    const size_t n = ccw.size();
    if (n < 3) return false;
    // A zero cross product passes, so collinear points do not make an outline concave.
    for (size_t i = 0; i < n; ++i)
        if (Cross3(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0) return false;
    return true;
}

void ConvexHull(std::vector<Vector2>& pts, float weld, std::vector<Vector2>& hull) {
    hull.clear();
    if (pts.size() < 3) return;
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Monotone chain; strict turns only, so collinear points are dropped.
    hull.resize(2 * pts.size() + 1);
    size_t k = 0;
    // Lower chain, left to right: a point that does not leave a left turn behind it is popped.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // Upper chain, right to left. The bound t keeps it from popping the rightmost point, which
    // ends the lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross3(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The upper chain ends on the starting point again, so that repeat is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    RemoveNearDuplicates(hull, weld, true);
    if (hull.size() < 3) hull.clear();
}

void ConvexPieces(std::vector<Vector2>& pts, float weld, float minArea, ConvexPieceList& pieces) {
    pieces.clear();
    RemoveNearDuplicates(pts, weld, true);
    if (pts.size() < 3) return;
    const float area = SignedArea(pts);
    if (std::fabs(area) < minArea) return;
    // Everything below reads a positive cross product as a convex corner, which holds only for
    // counter-clockwise order.
    if (area < 0) std::reverse(pts.begin(), pts.end());

    if (IsConvex(pts)) {
        ScratchList<Vector2> hullList;
        std::vector<Vector2>& hull = *hullList;
        // The outline is convex already; the hull pass takes out collinear points, which may bring
        // it under the limit.
        ConvexHull(pts, weld, hull);
        if (hull.empty()) return;
        if (static_cast<int>(hull.size()) <= kMaxPieceVertices) {
            pieces.Add(hull.data(), hull.size());
            return;
        }
        // Fans from the first point, each a convex piece of at most eight points.
        ScratchList<Vector2> pieceList;
        std::vector<Vector2>& piece = *pieceList;
        // The step is two less than the limit because each piece repeats the first point and the
        // previous piece's last one. Ten points give 0 to 7, then 0, 7, 8, 9, sharing the edge
        // from 0 to 7.
        for (size_t start = 1; start + 1 < hull.size(); start += kMaxPieceVertices - 2) {
            piece.assign(1, hull[0]);
            for (size_t i = start; i < hull.size() && piece.size() < static_cast<size_t>(kMaxPieceVertices);
                 ++i)
                piece.push_back(hull[i]);
            if (piece.size() >= 3) pieces.Add(piece.data(), piece.size());
        }
        return;
    }

    // Ear clipping: concave outlines become triangles. Points on a straight run can never be
    // an ear's tip, so they go first.
    ScratchList<Vector2> ringList;
    std::vector<Vector2>& ring = *ringList;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        const Vector2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        if (std::fabs(Cross3(a, b, c)) > 1e-12f) ring.push_back(b);
    }
    if (ring.size() < 3) return;
    // An upper bound on passes; each pass cuts one corner or leaves the loop.
    size_t guard = ring.size() * ring.size() + 8;
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        const size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            const Vector2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (Cross3(a, b, c) <= 0) continue; // reflex or flat corner
            bool ear = true;
            for (size_t j = 0; j < n && ear; ++j) {
                // The triangle's own corners would count as inside it and rule out every ear.
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                if (PointInTriangle(ring[j], a, b, c)) ear = false;
            }
            if (!ear) continue;
            // A sliver below minArea is still cut from the ring, but yields no piece.
            if (std::fabs(Cross3(a, b, c)) * 0.5f >= minArea) pieces.Add(a, b, c);
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            // The ring has shrunk, so n and the neighbours are stale; the search starts over.
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what was found
    }
    // The last three points are the final triangle. A ring that got stuck with more adds nothing
    // here.
    if (ring.size() == 3 && std::fabs(SignedArea(ring)) >= minArea) pieces.Add(ring.data(), ring.size());
}

// Neighbouring points must differ, since each edge normal is divided by the edge's length.
bool ShrinkConvex(const std::vector<Vector2>& ccw, float distance, std::vector<Vector2>& out) {
    const size_t n = ccw.size();
    out.resize(n);
    auto normal = [&](size_t i) {
        const Vector2 e = ccw[(i + 1) % n] - ccw[i];
        const float len = e.Length();
        return Vector2{e.y / len, -e.x / len}; // outwards for counter-clockwise winding
    };
    for (size_t i = 0; i < n; ++i) {
        const Vector2 n0 = normal((i + n - 1) % n), n1 = normal(i);
        // Moving a corner by distance / d along n0 + n1 shifts both its edges by exactly distance.
        // At a square's corner (0, 0) the normals are (-1, 0) and (0, -1), d is 1, and 0.1 gives
        // (0.1, 0.1). At a needle-sharp corner d nears 0 and the move would explode.
        const float d = 1.0f + Vector2::Dot(n0, n1);
        if (d < 1e-3f) return false;
        out[i] = ccw[i] - (n0 + n1) * (distance / d);
    }
    // Every edge must keep its direction and the outline its convexity.
    for (size_t i = 0; i < n; ++i) {
        // Shrinking too far turns edges round: a unit square moved in by 0.6 has its bottom edge
        // run from 0.6 to 0.4.
        const Vector2 e0 = ccw[(i + 1) % n] - ccw[i], e1 = out[(i + 1) % n] - out[i];
        if (Vector2::Dot(e0, e1) <= 0) return false;
    }
    return IsConvex(out);
}

float AreaOverPerimeter(const std::vector<Vector2>& ccw) {
    float perimeter = 0;
    for (size_t i = 0, n = ccw.size(); i < n; ++i)
        perimeter += Vector2::Distance(ccw[i], ccw[(i + 1) % n]);
    // A unit square gives 1 / 4 = 0.25. Without any perimeter the result is 0, which avoids
    // dividing by zero.
    return perimeter > 0 ? std::fabs(SignedArea(ccw)) / perimeter : 0.0f;
}

} // namespace lb::geom
