#include "platform/render/Renderer.hpp"

#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/render/RenderSystem.hpp"

namespace lb {

Pose2D Pose2D::Of(const Transform& t) {
    // Mapping three points through the hierarchy is exact for any chain of parents,
    // mirrored and non-uniformly scaled ones included.
    // One walk up the chain for the three points.
    Pose2D p;
    Vector3 w[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    t.TransformPoints(w);
    const Vector3 o = w[0];
    p.origin = o.xy();
    p.axisX = (w[1] - o).xy();
    p.axisY = (w[2] - o).xy();
    p.z = o.z;
    return p;
}

const Pose2D& Renderer::WorldPose() const {
    const Transform& t = transform();
    if (t.worldStamp() != poseStamp_) {
        pose_ = Pose2D::Of(t);
        poseStamp_ = t.worldStamp();
    }
    return pose_;
}

bool Renderer::isVisible() const { return system_ ? system_->IsVisible(*this) : visible_; }

Renderer::~Renderer() {
    if (system_) system_->Remove(*this);
}

void Renderer::LeaveSystemsForReuse() {
    if (system_) system_->Remove(*this);
}

void Renderer::Awake() {
    if (!system_ && Engine::HasCurrent()) RenderSystem::Ensure(Engine::Current()).Add(*this);
}

void Renderer::OnEnable() { ShapeChanged(); }
void Renderer::OnDisable() { ShapeChanged(); }

void Renderer::ShapeChanged() {
    if (system_) system_->Changed(*this);
}

void Renderer::LoadRendererFields(Fields& f) {
    f.Read("sortingOrder", sortingOrder);
    f.Read("sortingLayer", sortingLayer);
}

} // namespace lb
