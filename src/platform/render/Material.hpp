#pragma once
// What a renderer's drawing reads besides its sprite: the shader by name and, for tiled
// backgrounds, the main texture's offset and scale in texture repeats.
#include "platform/Math.hpp"

#include <string>

namespace lb {

struct Material {
    std::string shader = "Sprites/Default";
    // Texture coordinates are shifted by the offset and wrap, so the offset may grow
    // without bound (a parallax background scrolls it every frame).
    Vector2 mainTextureOffset{0, 0};
    // How many times the texture repeats across the renderer.
    Vector2 mainTextureScale{1, 1};
};

} // namespace lb
