#pragma once
// A circle centred on the collider's offset. The object's scale multiplies the radius by its
// larger axis.
#include "platform/physics/Collider2D.hpp"

namespace lb {

class CircleCollider2D final : public Collider2D {
public:
    std::string_view TypeName() const override { return "CircleCollider2D"; }
    using ReusableAs = CircleCollider2D; // destroyed copies are reset and reused
    void Load(Fields& f) override; // radius, plus the collider fields
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void DescribeShape(ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

} // namespace lb
