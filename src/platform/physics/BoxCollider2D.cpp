/*
 * Keeps a box's size, describes it centred on the local origin, and requests a rebuild when it
 * changes.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include "platform/Fields.hpp"

namespace lb {

void BoxCollider2D::Load(Fields& f) {
    Collider2D::Load(f);
    f.Read("size", size_);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    GeometryChanged();
}

void BoxCollider2D::DescribeShape(ShapeSink& sink) const {
    sink.Box({0, 0}, size_);
}

} // namespace lb
