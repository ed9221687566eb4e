#pragma once
// Drawing primitives for UI graphics over an SDL renderer, kept opaque here so that
// widely included UI headers stay free of SDL. Sprite textures come from the world
// renderer's cache when it draws with the same renderer, else they are loaded here on
// first use.
//
// Texture lifetime: textures made for a renderer are destroyed only while that renderer
// is known to be alive, at the start of a UI frame (BeginFrame) or in ReleaseTextures.
// When the renderer changes, the old one's textures are forgotten without being touched
// (destroying a renderer frees its textures), and a new generation starts.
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
    // Draws the part `uv` (fractions of the sprite's rect, y down) of the sprite where that
    // part lies when the whole sprite fills `full` (a bar's fill: the left part of its rect).
    void DrawSprite(const Sprite& sprite, const ScreenRect& full, Color c, const ScreenRect& uv = {0, 0, 1, 1});
    // Draws a texture made by this renderer (an SDL_Texture) at dst.
    void DrawTexture(void* texture, const ScreenRect& dst, Color c);
    // Draws the pixels (sx, sy, sw, sh) of such a texture at dst.
    void DrawTexturePart(void* texture, int sx, int sy, int sw, int sh, const ScreenRect& dst, Color c);
    // Whether the renderer scales a copy of sw x sh pixels to dst, rather than copying them
    // pixel for pixel (it copies whole pixels: a size a hair short of the image's is scaled).
    bool CopiesScaled(int sw, int sh, const ScreenRect& dst) const;

    // Ahead of play (a scene being loaded): the sprite's sheet and, on the software
    // renderer, what its scaled images are made from.
    static void PrepareSprite(SDL_Renderer* renderer, const Sprite& sprite);
    // Starts a UI frame with this renderer: frees the textures discarded since the last
    // frame, or forgets them all when the renderer is not the last frame's.
    static void BeginFrame(SDL_Renderer* renderer);
    // Frees every texture made for this renderer while it is still alive.
    static void ReleaseTextures(SDL_Renderer* renderer);
    // Hands back a texture of the given generation; it is freed at the next safe moment.
    static void DiscardTexture(void* texture, unsigned generation);
    static unsigned generation();

private:
    SDL_Renderer* renderer_;
};

} // namespace lb
