#pragma once
// A rectangle centred on the collider's offset.
#include "platform/physics/Collider2D.hpp"

namespace lb {

class BoxCollider2D final : public Collider2D {
public:
    std::string_view TypeName() const override { return "BoxCollider2D"; }
    using ReusableAs = BoxCollider2D; // destroyed copies are reset and reused
    void Load(Fields& f) override; // size, plus the collider fields
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    void DescribeShape(ShapeSink& sink) const override;

private:
    Vector2 size_{1, 1};
};

} // namespace lb
