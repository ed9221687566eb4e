/*
 * Holds a polygon outline as a list of collider-local points and passes it to a shape sink on
 * request. Replacing the points in play also reports a geometry change.
 */
#include "platform/physics/PolygonCollider2D.hpp"

#include "platform/Fields.hpp"

namespace lb {

// A new polygon is a unit square, like a new box.
PolygonCollider2D::PolygonCollider2D()
    : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::Load(Fields& f) {
    Collider2D::Load(f);
    if (!f.Has("points")) return;
    std::vector<float> flat;
    f.Read("points", flat);
    // Six floats are the least that make three points, and an odd count would leave an x without
    // its y.
    if (flat.size() % 2 != 0 || flat.size() < 6)
        f.Fail("points", "expected x, y pairs of at least three points");
    std::vector<Vector2> pts;
    for (size_t i = 0; i + 1 < flat.size(); i += 2)
        pts.push_back({flat[i], flat[i + 1]});
    points_ = std::move(pts);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void PolygonCollider2D::DescribeShape(ShapeSink& sink) const {
    sink.Polygon(points_.data(), static_cast<int>(points_.size()));
}

} // namespace lb
