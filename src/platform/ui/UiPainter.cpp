/*
 * Draws rectangles, sprites and ready textures through an SDL renderer and keeps track of the
 * textures this needs. A sprite's image comes from the world renderer when both use the same SDL
 * renderer, else from one store shared by all painters, which loads a path on first use.
 * BeginFrame has to run before a frame's drawing: it ties the store to the current renderer and
 * destroys the textures handed to DiscardTexture. Whenever the store lets go of its textures the
 * generation goes up, so a late discard from an earlier generation is recognised and ignored.
 */
#include "platform/ui/UiPainter.hpp"

#include "platform/Log.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ScaledImageCache.hpp"
#include "platform/render/SpriteBatch.hpp"
#include "platform/ui/GlyphAtlas.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace lb {

namespace {
struct Store {
    SDL_Renderer* renderer = nullptr; // the renderer the textures below belong to
    // Goes up with each Forget. Whoever holds a texture keeps the number it was made under and
    // passes it to DiscardTexture.
    unsigned generation = 1;
    // Sheet images by file; a failed load is kept as null so it is tried once.
    std::map<std::string, SDL_Texture*> sheets;
    // Handed back but still valid: they wait here until BeginFrame or Free destroys them.
    std::vector<SDL_Texture*> discarded;

    // Drops the pointers without destroying anything, for a renderer that may be gone already: its
    // textures went with it, and destroying them again would touch freed memory.
    void Forget() {
        sheets.clear();
        discarded.clear();
        ++generation;
    }
    // Needs the renderer alive. It ends in Forget so that no destroyed pointer stays behind in
    // either container.
    void Free() {
        for (auto& [path, t] : sheets)
            if (t) SDL_DestroyTexture(t);
        for (SDL_Texture* t : discarded) SDL_DestroyTexture(t);
        Forget();
    }
};
Store& S() {
    static Store s;
    return s;
}

// The texture stays owned by the world renderer or the store, so callers must not destroy it. Null
// means there is no image to draw.
SDL_Texture* SheetTexture(SDL_Renderer* r, const Sprite& sprite) {
    if (RenderSystem* world = RenderSystem::Get(); world && world->sdl() == r) return world->TextureFor(sprite);
    Store& s = S();
    // Textures work only with the renderer that made them, so the old entries must go before the
    // lookup.
    if (s.renderer != r) {
        s.Forget();
        s.renderer = r;
    }
    const std::string& path = sprite.imagePath;
    // A null found here is an earlier failed load; it is returned without another try or another
    // log line.
    if (auto it = s.sheets.find(path); it != s.sheets.end()) return it->second;
    SDL_Texture* t = path.empty() ? nullptr : IMG_LoadTexture(r, path.c_str());
    if (!t && !path.empty()) Log::Line("UI: cannot load image " + path + ": " + IMG_GetError());
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    s.sheets[path] = t;
    return t;
}

// The world renderer's cache when UI draws with the same (software) renderer.
ScaledImageCache* CacheFor(SDL_Renderer* r) {
    // Null also when the backend has no such cache; callers then fall back to an ordinary scaled
    // copy.
    RenderSystem* world = RenderSystem::Get();
    return world && world->sdl() == r && world->backend() ? world->backend()->scaledImages() : nullptr;
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128.
Uint8 Byte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : (v >= 1 ? 255 : v * 255.0f + 0.5f)); }

SDL_FRect ToSdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }

// SDL keeps the modulation on the texture after the copy, and several graphics can share one
// texture. Each draw therefore sets it again, plain white included, or the previous draw's tint
// would show.
void Modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// Benchmarks capture what the UI draws as plain quads.
void CaptureCopy(SDL_Texture* t, const ScreenRect& dst, Color c, float u0, float v0, float u1, float v1) {
    if (!SpriteBatch::capturing()) return;
    // The corners run bottom left, bottom right, top right, top left. Screen y grows downwards, so
    // the bottom edge is dst.y + dst.h and pairs with v1.
    const SpriteBatch::Vertex v[4] = {{{dst.x, dst.y + dst.h}, {u0, v1}, c},
                                      {{dst.x + dst.w, dst.y + dst.h}, {u1, v1}, c},
                                      {{dst.x + dst.w, dst.y}, {u1, v0}, c},
                                      {{dst.x, dst.y}, {u0, v0}, c}};
    SpriteBatch::Captured(t, SDL_BLENDMODE_BLEND, v);
}
} // namespace

void UiPainter::FillRect(const ScreenRect& r, Color c) {
    if (!renderer_ || c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    CaptureCopy(nullptr, r, c, 0, 0, 1, 1);
    // Without blending the fill would overwrite the pixels and ignore the colour's alpha.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const SDL_FRect fr = ToSdl(r);
    SDL_RenderFillRectF(renderer_, &fr);
}

// Cuts the same fraction out of the screen rect and the sheet. With `full` at x 100 and 200 wide,
// a sprite 64 pixels wide and uv {0, 0, 0.25, 1}, the left 16 sheet pixels land on x 100 to 150.
void UiPainter::DrawSprite(const Sprite& sprite, const ScreenRect& full, Color c, const ScreenRect& uv) {
    // The shown part, on screen.
    const ScreenRect dst{full.x + uv.x * full.w, full.y + uv.y * full.h, uv.w * full.w, uv.h * full.h};
    if (!renderer_ || c.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    SDL_Texture* t = SheetTexture(renderer_, sprite);
    if (!t) {
        FillRect(dst, c); // a missing image still shows where it would be
        return;
    }
    // Rounded to whole sheet pixels. A sliver can round to nothing, as 0.005 of 64 pixels does,
    // and is then not drawn.
    const SDL_Rect src{sprite.x + static_cast<int>(uv.x * static_cast<float>(sprite.w) + 0.5f),
                       sprite.y + static_cast<int>(uv.y * static_cast<float>(sprite.h) + 0.5f),
                       static_cast<int>(uv.w * static_cast<float>(sprite.w) + 0.5f),
                       static_cast<int>(uv.h * static_cast<float>(sprite.h) + 0.5f)};
    if (src.w <= 0 || src.h <= 0) return;
    if (SpriteBatch::capturing()) {
        int tw = 1, th = 1;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        CaptureCopy(t, dst, c, static_cast<float>(src.x) / tw, static_cast<float>(src.y) / th,
                    static_cast<float>(src.x + src.w) / tw, static_cast<float>(src.y + src.h) / th);
    }
    // On the software renderer a scaled copy is slow; the whole image kept at its drawn size
    // is copied pixel for pixel instead, only the shown part of it: a fill that changes
    // every second still uses the one image.
    if (ScaledImageCache* cache = CacheFor(renderer_)) {
        const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
        // The edges are rounded and the size is their difference, so images that share an edge
        // still meet. An x of 10.4 and a width of 20.3 give edges 10 and 31, a width of 21.
        const int x0 = px(full.x), y0 = px(full.y);
        const int w = px(full.x + full.w) - x0, h = px(full.y + full.h) - y0;
        // The size asked for is that of the whole image, not of the shown part. The AND of the
        // three colour bytes is 255 only when each of them is, so the first flag means a tint and
        // the second a translucent draw.
        const ScaledImageCache::Place place =
            w > 0 && h > 0 ? cache->Get(t, sprite.x, sprite.y, sprite.w, sprite.h, w, h,
                                        ScaledImageCache::DrawKind(SDL_BLENDMODE_BLEND,
                                                                   (Byte(c.r) & Byte(c.g) & Byte(c.b)) != 255,
                                                                   Byte(c.a) != 255))
                           : ScaledImageCache::Place{};
        if (SDL_Texture* scaled = place.texture) {
            // The shown part in pixels from the image's corner, clamped so the copy cannot read
            // outside the image's place in the texture.
            const int sx0 = std::clamp(px(dst.x) - x0, 0, w), sx1 = std::clamp(px(dst.x + dst.w) - x0, 0, w);
            const int sy0 = std::clamp(px(dst.y) - y0, 0, h), sy1 = std::clamp(px(dst.y + dst.h) - y0, 0, h);
            if (sx1 <= sx0 || sy1 <= sy0) return;
            SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_BLEND);
            Modulate(scaled, c);
            // Source and target have the same size, which is what makes this an unscaled copy.
            const SDL_Rect part{place.x + sx0, place.y + sy0, sx1 - sx0, sy1 - sy0};
            const SDL_Rect d{x0 + sx0, y0 + sy0, sx1 - sx0, sy1 - sy0};
            SDL_RenderCopy(renderer_, scaled, &part, &d);
            return;
        }
    }
    Modulate(t, c);
    const SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(renderer_, t, &src, &d);
}

// The texture's own blend mode is used as it stands; only colour and alpha are set here.
void UiPainter::DrawTexture(void* texture, const ScreenRect& dst, Color c) {
    if (!renderer_ || !texture || c.a <= 0) return;
    auto* t = static_cast<SDL_Texture*>(texture);
    CaptureCopy(t, dst, c, 0, 0, 1, 1);
    Modulate(t, c);
    const SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(renderer_, t, nullptr, &d);
}

void UiPainter::DrawTexturePart(void* texture, int sx, int sy, int sw, int sh, const ScreenRect& dst, Color c) {
    if (!renderer_ || !texture || c.a <= 0 || sw <= 0 || sh <= 0) return;
    auto* t = static_cast<SDL_Texture*>(texture);
    if (SpriteBatch::capturing()) {
        // The capture wants fractions of the texture, so its size is queried only while capturing.
        int tw = 1, th = 1;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const float fw = static_cast<float>(tw), fh = static_cast<float>(th);
        CaptureCopy(t, dst, c, static_cast<float>(sx) / fw, static_cast<float>(sy) / fh,
                    static_cast<float>(sx + sw) / fw, static_cast<float>(sy + sh) / fh);
    }
    Modulate(t, c);
    const SDL_Rect src{sx, sy, sw, sh};
    const SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(renderer_, t, &src, &d);
}

// The renderer's own scale counts too: at a scale of 1.5 a dst 100 wide covers 150 pixels, so only
// an image 150 wide is copied unscaled.
bool UiPainter::CopiesScaled(int sw, int sh, const ScreenRect& dst) const {
    float kx = 1, ky = 1;
    if (renderer_) SDL_RenderGetScale(renderer_, &kx, &ky);
    return static_cast<int>(dst.w * kx) != sw || static_cast<int>(dst.h * ky) != sh;
}

// Goes through the same lookup as DrawSprite, so the first draw finds the sheet loaded, or its
// failure already noted.
void UiPainter::PrepareSprite(SDL_Renderer* renderer, const Sprite& sprite) {
    SDL_Texture* t = renderer ? SheetTexture(renderer, sprite) : nullptr;
    if (ScaledImageCache* cache = t ? CacheFor(renderer) : nullptr) cache->PrepareSource(t);
}

void UiPainter::BeginFrame(SDL_Renderer* renderer) {
    Store& s = S();
    // On a change of renderer the waiting textures are forgotten with the rest, so the loop below
    // does not destroy textures of a renderer that may be gone.
    if (s.renderer != renderer) {
        s.Forget();
        s.renderer = renderer;
        return;
    }
    for (SDL_Texture* t : s.discarded) SDL_DestroyTexture(t);
    s.discarded.clear();
}

void UiPainter::ReleaseTextures(SDL_Renderer* renderer) {
    GlyphAtlas::ReleaseAll(renderer);
    Store& s = S();
    // Only the store's own, non-null renderer is known to be alive here. In any other case the
    // pointers are just dropped; both ways start a new generation.
    if (s.renderer == renderer && renderer) s.Free();
    else s.Forget();
    s.renderer = nullptr;
}

void UiPainter::DiscardTexture(void* texture, unsigned gen) {
    // A texture of an older generation may have died with its renderer, so queueing it would have
    // BeginFrame destroy it a second time.
    if (texture && gen == S().generation) S().discarded.push_back(static_cast<SDL_Texture*>(texture));
}

unsigned UiPainter::generation() { return S().generation; }

} // namespace lb
