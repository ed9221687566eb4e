#include "platform/render/ScaledImageCache.hpp"

#include <SDL.h>
#include <tuple>

namespace lb {

bool ScaledImageCache::Key::operator<(const Key& o) const {
    return std::tie(texture, x, y, w, h, width, height) < std::tie(o.texture, o.x, o.y, o.w, o.h, o.width, o.height);
}

ScaledImageCache::~ScaledImageCache() {
    for (auto& [key, e] : entries_)
        if (e.scaled) SDL_DestroyTexture(e.scaled);
}

SDL_Texture* ScaledImageCache::Get(SDL_Texture* texture, int x, int y, int w, int h, int width, int height) {
    if (!texture || w <= 0 || h <= 0 || width <= 0 || height <= 0) return nullptr;
    const Key key{texture, x, y, w, h, width, height};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // First sight: remembered, not made.
        entries_.emplace(key, Entry{nullptr, frame_, frame_, false});
        return nullptr;
    }
    Entry& e = it->second;
    e.lastFrame = frame_;
    if (e.scaled || e.failed || e.firstFrame == frame_) return e.scaled;
    const std::uint64_t size = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixels_ + size > kMaxPixels) return nullptr;
    e.scaled = Make(key);
    e.failed = !e.scaled;
    if (e.scaled) pixels_ += size;
    return e.scaled;
}

SDL_Texture* ScaledImageCache::Make(const Key& k) {
    Uint32 format = 0;
    if (SDL_QueryTexture(k.texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* scaled = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, k.width, k.height);
    if (!scaled) return nullptr;
    // Drawn once as a plain copy of the pixels (alpha included) into the new texture.
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(k.texture, &blend);
    SDL_GetTextureColorMod(k.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(k.texture, &a);
    SDL_SetTextureBlendMode(k.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(k.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(k.texture, 255);
    bool ok = SDL_SetRenderTarget(renderer_, scaled) == 0;
    if (ok) {
        const SDL_Rect src{k.x, k.y, k.w, k.h};
        ok = SDL_RenderCopy(renderer_, k.texture, &src, nullptr) == 0;
        SDL_SetRenderTarget(renderer_, target);
    }
    SDL_SetTextureBlendMode(k.texture, blend);
    SDL_SetTextureColorMod(k.texture, r, g, b);
    SDL_SetTextureAlphaMod(k.texture, a);
    if (!ok) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    return scaled;
}

void ScaledImageCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return; // a sweep now and then is enough
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastFrame <= kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.scaled) {
            SDL_DestroyTexture(it->second.scaled);
            pixels_ -= static_cast<std::uint64_t>(it->first.width) * static_cast<std::uint64_t>(it->first.height);
        }
        it = entries_.erase(it);
    }
}

} // namespace lb
