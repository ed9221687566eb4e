#pragma once
// How world units map onto the 1280x720 logical view: what the main camera shows. World
// space canvases and canvases drawn in front of the camera need it. The main camera
// provides it; without one a default view (centred on the origin, 5 world units of half
// height) stands in, so layouts and events work in scenes without a camera.
#include "platform/Math.hpp"

#include <functional>
#include <optional>

namespace lb {

struct WorldView {
    Vector3 cameraPosition{0, 0, -10};
    float pixelsPerUnit = 72; // 360 logical pixels over an orthographic half height of 5

    Vector2 WorldToScreen(Vector3 world) const;
    Vector3 ScreenToWorld(Vector2 screen, float z = 0) const;
};

// The current view: the installed provider's answer, else the main camera's, else the
// default view.
WorldView CurrentWorldView();
// Overrides the source of the view (tests); an empty function or an empty answer falls
// back to the main camera.
void SetWorldViewProvider(std::function<std::optional<WorldView>()> provider);
// The same with a plain function that fills `out` and says whether it did: the
// presentation's source, asked several times every frame. Either call replaces the other.
using WorldViewSource = bool (*)(WorldView& out);
void SetWorldViewSource(WorldViewSource source);

} // namespace lb
