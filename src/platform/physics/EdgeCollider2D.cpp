/*
 * Holds a line of points, open or closed into a loop, and hands it to a ShapeSink on request; the
 * setters call GeometryChanged once the new value is stored.
 */
#include "platform/physics/EdgeCollider2D.hpp"

#include "platform/Fields.hpp"

namespace lb {

// A new edge is one unit long, like a new box is one unit wide.
EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0.0f}, {0.5f, 0.0f}} {}

void EdgeCollider2D::Load(Fields& f) {
    Collider2D::Load(f);
    f.Read("loop", loop_);
    // Without the field the current points stay, which on a new collider is the one-unit edge.
    if (!f.Has("points")) return;
    std::vector<float> flat;
    f.Read("points", flat);
    // Three numbers fail the parity test, a single x, y pair the size test.
    if (flat.size() % 2 != 0 || flat.size() < 4)
        f.Fail("points", "expected x, y pairs of at least two points");
    std::vector<Vector2> pts;
    for (size_t i = 0; i + 1 < flat.size(); i += 2)
        pts.push_back({flat[i], flat[i + 1]});
    points_ = std::move(pts);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    points_ = std::move(points);
    GeometryChanged();
}

void EdgeCollider2D::SetLoop(bool loop) {
    loop_ = loop;
    GeometryChanged();
}

void EdgeCollider2D::DescribeShape(ShapeSink& sink) const {
    sink.Edges(points_.data(), static_cast<int>(points_.size()), loop_);
}

} // namespace lb
