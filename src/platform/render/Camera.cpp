#include "platform/render/Camera.hpp"

#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace lb {

namespace {
// Every camera component in existence, in creation order: main() picks the first live one
// tagged "MainCamera" without walking the scene.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> all;
    return all;
}
constexpr float kAspect = Camera::kViewWidth / Camera::kViewHeight;
} // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() {
    auto& all = AllCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Camera::Load(Fields& f) {
    f.Read("orthographicSize", orthographicSize);
    f.Read("backgroundColor", backgroundColor);
    f.Read("ambientLight", ambientLight);
    if (!(orthographicSize > 0)) f.Fail("orthographicSize", "must be greater than 0");
}

Camera* Camera::main() {
    // Asked several times every frame (UI following the view, markers, drawing): the
    // cheapest of the three tests first, the tag compared in place.
    constexpr std::string_view kTag = "MainCamera";
    for (Camera* c : AllCameras())
        if (c->isActiveAndEnabled() && std::string_view(c->gameObject().tag) == kTag && c->owner_.OfRunningEngine())
            return c;
    return nullptr;
}

Vector2 Camera::WorldToScreenFrom(Vector2 centre, Vector2 world) const {
    const float pxPerUnit = kViewHeight / (2 * orthographicSize);
    return {kViewWidth * 0.5f + (world.x - centre.x) * pxPerUnit,
            kViewHeight * 0.5f - (world.y - centre.y) * pxPerUnit};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenFrom(transform().position().xy(), world.xy());
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Vector3 c = transform().position();
    const float upp = unitsPerPixel();
    return {c.x + (screen.x - kViewWidth * 0.5f) * upp, c.y - (screen.y - kViewHeight * 0.5f) * upp, c.z};
}

WorldRect Camera::ViewRect() const {
    const Vector2 c = transform().position().xy();
    const float h = orthographicSize, w = orthographicSize * kAspect;
    return {c.x - w, c.y - h, c.x + w, c.y + h};
}

} // namespace lb
