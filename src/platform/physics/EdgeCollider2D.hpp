#pragma once
// A line through its points that collides from both sides, smooth across its joints (a box
// slides along it without catching on the inner corners). Level geometry traced from tile
// maps uses it.
#include "platform/physics/Collider2D.hpp"

#include <vector>

namespace lb {

class EdgeCollider2D final : public Collider2D {
public:
    EdgeCollider2D();
    std::string_view TypeName() const override { return "EdgeCollider2D"; }
    // points: a flat list x0, y0, x1, y1, ... (at least two points); loop: also join the last
    // point to the first. Plus the collider fields.
    void Load(Fields& f) override;
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    void DescribeShape(ShapeSink& sink) const override;

private:
    std::vector<Vector2> points_;
    bool loop_ = false;
};

} // namespace lb
