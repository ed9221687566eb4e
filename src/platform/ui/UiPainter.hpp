#pragma once
// Drawing primitives for UI graphics over an SDL renderer, kept opaque here so that
// widely included UI headers stay free of SDL. Sprite textures are loaded on first use
// from the sheet's image and kept for the renderer's lifetime.
#include "platform/Assets.hpp"
#include "platform/Math.hpp"
#include "platform/ui/RectTransform.hpp"

struct SDL_Renderer;

namespace lb {

class UiPainter {
public:
    explicit UiPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
    SDL_Renderer* sdl() const { return renderer_; }

    void FillRect(const ScreenRect& r, Color c);
    // Draws the part `uv` (fractions of the sprite's rect, y down) of the sprite into dst.
    void DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color c, const ScreenRect& uv = {0, 0, 1, 1});
    // Draws a texture made by this renderer (an SDL_Texture) at dst.
    void DrawTexture(void* texture, const ScreenRect& dst, Color c);

    // Forgets every texture made for the given renderer (it is about to go). Textures
    // other widgets keep (rendered texts) belong to an older generation from then on and
    // are dropped without being touched.
    static void ReleaseTextures(SDL_Renderer* renderer);
    static unsigned generation();

private:
    SDL_Renderer* renderer_;
};

} // namespace lb
