#pragma once
// Plane geometry for building simulation shapes from collider outlines: convex hulls,
// splitting outlines into convex pieces of at most eight points, and pulling a convex
// outline inwards (the simulation rounds every polygon by a thin skin, so a polygon shrunk
// by the skin collides exactly where it is drawn).
#include "platform/Math.hpp"

#include <vector>

namespace lb::geom {

constexpr int kMaxPieceVertices = 8;

float SignedArea(const std::vector<Vector2>& pts);
// Drops points closer than `weld` to the previous one (and the last if it closes onto the first).
void RemoveNearDuplicates(std::vector<Vector2>& pts, float weld, bool closed);
bool IsConvex(const std::vector<Vector2>& ccw);
// Counter-clockwise hull without collinear points; empty when the points span no area.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts, float weld);
// Splits a simple polygon (any winding) into convex counter-clockwise pieces of at most
// kMaxPieceVertices points. Empty when the outline is degenerate.
std::vector<std::vector<Vector2>> ConvexPieces(std::vector<Vector2> pts, float weld, float minArea);
// Moves every edge of a convex counter-clockwise polygon inwards by `distance`. Returns
// false (and leaves `out` unspecified) when the polygon is too thin for it.
bool ShrinkConvex(const std::vector<Vector2>& ccw, float distance, std::vector<Vector2>& out);
// Area divided by perimeter: the largest inwards move that is always safe is half of it.
float AreaOverPerimeter(const std::vector<Vector2>& ccw);

} // namespace lb::geom
