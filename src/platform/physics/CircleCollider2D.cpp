/*
 * Keeps a circle's radius, describes it to the sink around the local origin, and requests a
 * rebuild when the radius changes.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include "platform/Fields.hpp"

namespace lb {

void CircleCollider2D::Load(Fields& f) {
    Collider2D::Load(f);
    f.Read("radius", radius_);
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

void CircleCollider2D::DescribeShape(ShapeSink& sink) const {
    sink.Circle({0, 0}, radius_);
}

} // namespace lb
