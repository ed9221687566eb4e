#include "platform/render/SpriteBatch.hpp"

#include <SDL.h>
#include <cmath>

namespace lb {

namespace {
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); }
} // namespace

void SpriteBatch::Begin(SDL_Renderer* renderer) {
    renderer_ = renderer;
    texture_ = nullptr;
    xy_.clear();
    rgba_.clear();
    uv_.clear();
    indices_.clear();
    batches_ = quads_ = 0;
}

void SpriteBatch::Quad(SDL_Texture* texture, Blend blend, const Vertex (&v)[4]) {
    if (!texture) return;
    if (texture != texture_ || blend != blend_) {
        Flush();
        texture_ = texture;
        blend_ = blend;
        opaque_ = true;
    }
    const int base = static_cast<int>(xy_.size() / 2);
    for (const Vertex& q : v) {
        xy_.push_back(q.screen.x);
        xy_.push_back(q.screen.y);
        uv_.push_back(q.uv.x);
        uv_.push_back(q.uv.y);
        rgba_.push_back(Byte(q.color.r));
        rgba_.push_back(Byte(q.color.g));
        rgba_.push_back(Byte(q.color.b));
        rgba_.push_back(Byte(q.color.a));
        opaque_ = opaque_ && rgba_.back() == 255;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++quads_;
}

void SpriteBatch::Flush() {
    if (!renderer_ || !texture_ || indices_.empty()) {
        xy_.clear();
        rgba_.clear();
        uv_.clear();
        indices_.clear();
        return;
    }
    // A texture's blend mode is read when the call is queued, so one texture can serve
    // alpha-blended and additive runs.
    // An image without an alpha channel drawn fully opaque needs no blending, which saves
    // a software rasteriser much of the cost of full-screen backgrounds.
    Uint32 format = 0;
    SDL_QueryTexture(texture_, &format, nullptr, nullptr, nullptr);
    const bool opaque = blend_ == Blend::Alpha && opaque_ && !SDL_ISPIXELFORMAT_ALPHA(format);
    const SDL_BlendMode mode = blend_ == Blend::Additive ? SDL_BLENDMODE_ADD
                               : opaque                  ? SDL_BLENDMODE_NONE
                                                         : SDL_BLENDMODE_BLEND;
    SDL_BlendMode previous;
    SDL_GetTextureBlendMode(texture_, &previous);
    if (previous != mode) SDL_SetTextureBlendMode(texture_, mode);
    SDL_RenderGeometryRaw(renderer_, texture_, xy_.data(), 2 * sizeof(float),
                          reinterpret_cast<const SDL_Color*>(rgba_.data()), 4, uv_.data(), 2 * sizeof(float),
                          static_cast<int>(xy_.size() / 2), indices_.data(), static_cast<int>(indices_.size()),
                          sizeof(int));
    if (previous != mode) SDL_SetTextureBlendMode(texture_, previous);
    ++batches_;
    opaque_ = true;
    xy_.clear();
    rgba_.clear();
    uv_.clear();
    indices_.clear();
}

} // namespace lb
