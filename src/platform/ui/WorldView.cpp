/*
 * Converts between world units and logical screen pixels, and picks the view to do it with. A view
 * counts only if its pixelsPerUnit is above zero, since ScreenToWorld divides by it.
 */
#include "platform/ui/WorldView.hpp"

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/Camera.hpp"

namespace lb {

namespace {
std::function<std::optional<WorldView>()>& Provider() {
    static std::function<std::optional<WorldView>()> provider;
    return provider;
}
WorldViewSource g_source = nullptr;
constexpr float kHalfWidth = 640, kHalfHeight = 360;
} // namespace

Vector2 WorldView::WorldToScreen(Vector3 w) const {
    // World y grows upwards and screen y downwards, hence the minus. In the default view the point
    // (1, 2) lands on (640 + 72, 360 - 144), which is (712, 216).
    return {kHalfWidth + (w.x - cameraPosition.x) * pixelsPerUnit, kHalfHeight - (w.y - cameraPosition.y) * pixelsPerUnit};
}

Vector3 WorldView::ScreenToWorld(Vector2 s, float z) const {
    return {cameraPosition.x + (s.x - kHalfWidth) / pixelsPerUnit, cameraPosition.y - (s.y - kHalfHeight) / pixelsPerUnit, z};
}

WorldView CurrentWorldView() {
    // The setters clear each other's source, so at most one of the two is set.
    if (g_source) {
        WorldView v;
        if (g_source(v) && v.pixelsPerUnit > 0) return v;
    } else if (const auto& p = Provider()) {
        if (auto v = p(); v && v->pixelsPerUnit > 0) return *v;
    }
    if (Engine::HasCurrent()) {
        if (const Camera* cam = Camera::main(); cam && cam->unitsPerPixel() > 0)
            return {cam->transform().position(), 1.0f / cam->unitsPerPixel()};
    }
    return {};
}

void SetWorldViewProvider(std::function<std::optional<WorldView>()> provider) {
    Provider() = std::move(provider);
    g_source = nullptr;
}

void SetWorldViewSource(WorldViewSource source) {
    Provider() = nullptr;
    g_source = source;
}

} // namespace lb
