#pragma once
// A solid polygon through its points (in order, either winding). Concave outlines and
// outlines with many points are split into convex pieces internally.
#include "platform/physics/Collider2D.hpp"

#include <vector>

namespace lb {

class PolygonCollider2D final : public Collider2D {
public:
    PolygonCollider2D();
    std::string_view TypeName() const override { return "PolygonCollider2D"; }
    // points: a flat list x0, y0, x1, y1, ... (at least three points), plus the collider fields.
    void Load(Fields& f) override;
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    void DescribeShape(ShapeSink& sink) const override;

private:
    std::vector<Vector2> points_;
};

} // namespace lb
