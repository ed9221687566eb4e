#pragma once
// Plane geometry for building simulation shapes from collider outlines: convex hulls,
// splitting outlines into convex pieces of at most eight points, and pulling a convex
// outline inwards (the simulation rounds every polygon by a thin skin, so a polygon shrunk
// by the skin collides exactly where it is drawn).
#include "platform/Math.hpp"

#include <cstddef>
#include <vector>

namespace lb::geom {

constexpr int kMaxPieceVertices = 8;

float SignedArea(const std::vector<Vector2>& pts);
// Drops points closer than `weld` to the previous one (and the last if it closes onto the first).
void RemoveNearDuplicates(std::vector<Vector2>& pts, float weld, bool closed);
bool IsConvex(const std::vector<Vector2>& ccw);
// Counter-clockwise hull without collinear points, into `hull` (`pts` is sorted in place);
// empty when the points span no area.
void ConvexHull(std::vector<Vector2>& pts, float weld, std::vector<Vector2>& hull);

// Convex pieces in one flat list over storage the caller lends, so that building them
// again (a collider resized every few frames) reuses it: piece i is its points from the
// end of piece i-1 to its own end.
class ConvexPieceList {
public:
    ConvexPieceList(std::vector<Vector2>& points, std::vector<int>& ends) : points_(points), ends_(ends) {}
    std::size_t size() const { return ends_.size(); }
    const Vector2* piece(std::size_t i, int& count) const {
        const int begin = i == 0 ? 0 : ends_[i - 1];
        count = ends_[i] - begin;
        return points_.data() + begin;
    }
    void Add(const Vector2* p, std::size_t n);
    void Add(Vector2 a, Vector2 b, Vector2 c) {
        const Vector2 t[3] = {a, b, c};
        Add(t, 3);
    }
    void clear() {
        points_.clear();
        ends_.clear();
    }

private:
    std::vector<Vector2>& points_;
    std::vector<int>& ends_;
};
// Splits a simple polygon (any winding; `pts` is consumed) into convex counter-clockwise
// pieces of at most kMaxPieceVertices points. None when the outline is degenerate.
void ConvexPieces(std::vector<Vector2>& pts, float weld, float minArea, ConvexPieceList& pieces);
// Moves every edge of a convex counter-clockwise polygon inwards by `distance`. Returns
// false (and leaves `out` unspecified) when the polygon is too thin for it.
bool ShrinkConvex(const std::vector<Vector2>& ccw, float distance, std::vector<Vector2>& out);
// Area divided by perimeter: the largest inwards move that is always safe is half of it.
float AreaOverPerimeter(const std::vector<Vector2>& ccw);

} // namespace lb::geom
