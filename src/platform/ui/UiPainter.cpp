#include "platform/ui/UiPainter.hpp"

#include "platform/Log.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>
#include <utility>

namespace lb {

namespace {
// Sheet images by renderer and file; a failed load is kept as null so it is tried once.
std::map<std::pair<SDL_Renderer*, std::string>, SDL_Texture*>& Textures() {
    static std::map<std::pair<SDL_Renderer*, std::string>, SDL_Texture*> textures;
    return textures;
}

SDL_Texture* SheetTexture(SDL_Renderer* r, const std::string& path) {
    auto& cache = Textures();
    const auto key = std::make_pair(r, path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    SDL_Texture* t = path.empty() ? nullptr : IMG_LoadTexture(r, path.c_str());
    if (!t && !path.empty()) Log::Line("UI: cannot load image " + path + ": " + IMG_GetError());
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    cache[key] = t;
    return t;
}

Uint8 Byte(float v) { return static_cast<Uint8>(v <= 0 ? 0 : (v >= 1 ? 255 : v * 255.0f + 0.5f)); }

SDL_FRect ToSdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }

void Modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}
} // namespace

void UiPainter::FillRect(const ScreenRect& r, Color c) {
    if (!renderer_ || c.a <= 0 || r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const SDL_FRect fr = ToSdl(r);
    SDL_RenderFillRectF(renderer_, &fr);
}

void UiPainter::DrawSprite(const Sprite& sprite, const ScreenRect& dst, Color c, const ScreenRect& uv) {
    if (!renderer_ || c.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    SDL_Texture* t = SheetTexture(renderer_, sprite.imagePath);
    if (!t) {
        FillRect(dst, c); // a missing image still shows where it would be
        return;
    }
    const SDL_Rect src{sprite.x + static_cast<int>(uv.x * static_cast<float>(sprite.w)),
                       sprite.y + static_cast<int>(uv.y * static_cast<float>(sprite.h)),
                       static_cast<int>(uv.w * static_cast<float>(sprite.w) + 0.5f),
                       static_cast<int>(uv.h * static_cast<float>(sprite.h) + 0.5f)};
    if (src.w <= 0 || src.h <= 0) return;
    Modulate(t, c);
    const SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(renderer_, t, &src, &d);
}

void UiPainter::DrawTexture(void* texture, const ScreenRect& dst, Color c) {
    if (!renderer_ || !texture || c.a <= 0) return;
    auto* t = static_cast<SDL_Texture*>(texture);
    Modulate(t, c);
    const SDL_FRect d = ToSdl(dst);
    SDL_RenderCopyF(renderer_, t, nullptr, &d);
}

namespace {
unsigned g_generation = 1;
}

unsigned UiPainter::generation() { return g_generation; }

void UiPainter::ReleaseTextures(SDL_Renderer* renderer) {
    ++g_generation;
    auto& cache = Textures();
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->first.first == renderer) {
            if (it->second) SDL_DestroyTexture(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace lb
