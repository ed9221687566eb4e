#include "platform/render/SpriteBatch.hpp"

#include "platform/render/ScaledImageCache.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace lb {

namespace {
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); }

// An image without an alpha channel drawn fully opaque needs no blending.
SDL_BlendMode CopyMode(Uint32 format, Blend blend, unsigned char alpha) {
    const bool opaque = blend == Blend::Alpha && alpha == 255 && !SDL_ISPIXELFORMAT_ALPHA(format);
    return blend == Blend::Additive ? SDL_BLENDMODE_ADD : opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}
int KindOf(Uint32 format, Blend blend, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    return ScaledImageCache::DrawKind(CopyMode(format, blend, a), (r & g & b) != 255, a != 255);
}
} // namespace

int SpriteBatch::CopyKind(SDL_Texture* texture, Blend blend, Color c) {
    Uint32 format = 0;
    if (!texture || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return -1;
    return KindOf(format, blend, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

void SpriteBatch::Begin(SDL_Renderer* renderer, float width, float height, ScaledImageCache* cache) {
    cache_ = cache;
    if (renderer != renderer_) {
        SDL_RendererInfo info{};
        software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    }
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    texture_ = nullptr;
    xy_.clear();
    rgba_.clear();
    uv_.clear();
    indices_.clear();
    batches_ = quads_ = 0;
}

namespace {
// Triangles of SDL's software renderer map textures accurately up to about this size (in
// logical pixels); larger ones come out visibly shifted, so quads are cut into cells no
// larger than this.
constexpr float kMaxCell = 64;
constexpr int kMaxCellsPerSide = 32;

SpriteBatch::Vertex Mix(const SpriteBatch::Vertex& a, const SpriteBatch::Vertex& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    return {{lerp(a.screen.x, b.screen.x), lerp(a.screen.y, b.screen.y)},
            {lerp(a.uv.x, b.uv.x), lerp(a.uv.y, b.uv.y)},
            {lerp(a.color.r, b.color.r), lerp(a.color.g, b.color.g), lerp(a.color.b, b.color.b),
             lerp(a.color.a, b.color.a)}};
}
} // namespace

void SpriteBatch::Reserve(int quads) {
    const std::size_t n = static_cast<std::size_t>(std::max(quads, 0));
    if (xy_.capacity() < 8 * n) xy_.reserve(8 * n);
    if (uv_.capacity() < 8 * n) uv_.reserve(8 * n);
    if (rgba_.capacity() < 16 * n) rgba_.reserve(16 * n);
    if (indices_.capacity() < 6 * n) indices_.reserve(6 * n);
}

void SpriteBatch::Push(const Vertex& q) {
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

namespace {
std::vector<SpriteBatch::CapturedRun>* g_capture = nullptr;
} // namespace

void SpriteBatch::Capture(std::vector<CapturedRun>* runs) { g_capture = runs; }
bool SpriteBatch::capturing() { return g_capture != nullptr; }

void SpriteBatch::Captured(SDL_Texture* texture, int mode, const Vertex (&v)[4]) {
    if (!g_capture) return;
    if (g_capture->empty() || g_capture->back().texture != texture || g_capture->back().mode != mode)
        g_capture->push_back({texture, mode, {}, {}, {}, {}});
    CapturedRun& run = g_capture->back();
    const int base = static_cast<int>(run.xy.size() / 2);
    for (const Vertex& q : v) {
        run.xy.insert(run.xy.end(), {q.screen.x, q.screen.y});
        run.uv.insert(run.uv.end(), {q.uv.x, q.uv.y});
        run.rgba.insert(run.rgba.end(), {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)});
    }
    for (int i : {0, 1, 3, 1, 2, 3}) run.indices.push_back(base + i);
}

bool SpriteBatch::CopyScaled(SDL_Texture* texture, Blend blend, const Vertex (&v)[4], const Region* region) {
    // One colour for the whole quad (SDL applies it as the texture's modulation).
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    const float x0 = std::round(std::min(v[0].screen.x, v[1].screen.x));
    const float y0 = std::round(std::min(v[0].screen.y, v[3].screen.y));
    const int dw = static_cast<int>(std::round(std::fabs(v[1].screen.x - v[0].screen.x)));
    const int dh = static_cast<int>(std::round(std::fabs(v[3].screen.y - v[0].screen.y)));
    // Mirrored quads and degenerate ones take the general path.
    if (v[1].screen.x < v[0].screen.x || v[3].screen.y > v[0].screen.y || dw <= 0 || dh <= 0) return false;
    if (x0 >= width_ || y0 >= height_ || x0 + static_cast<float>(dw) <= 0 || y0 + static_cast<float>(dh) <= 0)
        return true; // nothing of it shows
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    // The source rectangle in atlas pixels (v grows down the image from vertex 3).
    const float sx = v[0].uv.x * static_cast<float>(tw), sy = v[3].uv.y * static_cast<float>(th);
    const float sw = (v[1].uv.x - v[0].uv.x) * static_cast<float>(tw), sh = (v[0].uv.y - v[3].uv.y) * static_cast<float>(th);
    if (sw <= 0 || sh <= 0) return false;
    Region r;
    if (region) {
        r = *region;
    } else {
        r = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)), static_cast<int>(std::lround(sw)),
             static_cast<int>(std::lround(sh)), static_cast<float>(dw), static_cast<float>(dh)};
    }
    const int rw = static_cast<int>(std::lround(r.drawnW)), rh = static_cast<int>(std::lround(r.drawnH));
    if (r.w <= 0 || r.h <= 0 || rw < dw || rh < dh) return false;
    Uint32 format = 0;
    SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
    const unsigned char cr = Byte(v[0].color.r), cg = Byte(v[0].color.g), cb = Byte(v[0].color.b);
    const unsigned char a = Byte(v[0].color.a);
    const SDL_BlendMode mode = CopyMode(format, blend, a);
    const int kind = KindOf(format, blend, cr, cg, cb, a);
    // Drawn the general way, a whole image scaled and crossing the view's edge goes through
    // a temporary image of its drawn size, made and freed by SDL each time: its region is
    // worth making at once (a piece of a repeating image is left to the usual rule).
    const bool crossesEdge = x0 < 0 || y0 < 0 || x0 + static_cast<float>(dw) > width_ ||
                             y0 + static_cast<float>(dh) > height_;
    const bool now = !region && crossesEdge && (r.w != rw || r.h != rh);
    const ScaledImageCache::Place place = cache_->Get(texture, r.x, r.y, r.w, r.h, rw, rh, kind, now);
    if (!place) return false;
    SDL_Texture* scaled = place.texture;
    // The piece of the scaled image, exactly as large as the copy so SDL blits it 1:1.
    const int px = std::clamp(static_cast<int>(std::lround((sx - static_cast<float>(r.x)) * static_cast<float>(rw) / static_cast<float>(r.w))), 0, rw - dw);
    const int py = std::clamp(static_cast<int>(std::lround((sy - static_cast<float>(r.y)) * static_cast<float>(rh) / static_cast<float>(r.h))), 0, rh - dh);
    Flush(); // what was queued before draws first
    SDL_SetTextureBlendMode(scaled, mode);
    SDL_SetTextureColorMod(scaled, cr, cg, cb);
    SDL_SetTextureAlphaMod(scaled, a);
    const SDL_Rect src{place.x + px, place.y + py, dw, dh};
    const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), dw, dh};
    SDL_RenderCopy(renderer_, scaled, &src, &dst);
    ++quads_;
    ++batches_;
    return true;
}

void SpriteBatch::Quad(SDL_Texture* texture, Blend blend, const Vertex (&v)[4], const Region* region) {
    if (!texture) return;
    if (g_capture) {
        Uint32 format = 0;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        bool opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
        for (const Vertex& q : v) opaque = opaque && Byte(q.color.a) == 255;
        Captured(texture, blend == Blend::Additive ? SDL_BLENDMODE_ADD : opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, v);
    }
    const bool uprightQuad = v[0].screen.y == v[1].screen.y && v[1].screen.x == v[2].screen.x &&
                             v[2].screen.y == v[3].screen.y && v[3].screen.x == v[0].screen.x &&
                             v[0].uv.y == v[1].uv.y && v[1].uv.x == v[2].uv.x;
    if (software_ && cache_ && uprightQuad && CopyScaled(texture, blend, v, region)) return;
    if (texture != texture_ || blend != blend_) {
        Flush();
        texture_ = texture;
        blend_ = blend;
        opaque_ = true;
    }
    const int base = static_cast<int>(xy_.size() / 2);
    ++quads_;
    // SDL's software renderer turns a pair of triangles that form an upright rectangle into
    // a scaled copy, which is fast and exact when the image is not turned on it; it is
    // given such quads as they are, split along the 1-3 diagonal that it recognises.
    const bool upright = v[0].screen.y == v[1].screen.y && v[1].screen.x == v[2].screen.x &&
                         v[2].screen.y == v[3].screen.y && v[3].screen.x == v[0].screen.x &&
                         v[0].uv.y == v[1].uv.y && v[1].uv.x == v[2].uv.x;
    if (upright) {
        if (!software_) {
            for (const Vertex& q : v) Push(q);
        } else {
            // The software renderer copies whole pixels anyway; a size off by a rounding
            // error would make it stretch the image instead of copying it, several times
            // slower. So its rectangles are snapped, keeping their size exact.
            Vertex s[4] = {v[0], v[1], v[2], v[3]};
            const float x0 = std::round(v[0].screen.x), y0 = std::round(v[0].screen.y);
            const float x1 = x0 + std::round(v[1].screen.x - v[0].screen.x);
            const float y1 = y0 + std::round(v[3].screen.y - v[0].screen.y);
            s[0].screen = {x0, y0};
            s[1].screen = {x1, y0};
            s[2].screen = {x1, y1};
            s[3].screen = {x0, y1};
            for (const Vertex& q : s) Push(q);
        }
        for (int i : {0, 1, 3, 1, 2, 3}) indices_.push_back(base + i);
        return;
    }
    // Everything else is drawn as triangles, each cell of the quad as a fan about its
    // centre: a cell never reads as a rectangle (whose quarter-turned image the renderer
    // would copy unturned) and stays small enough to be mapped accurately.
    const float du = Vector2::Distance(v[0].screen, v[1].screen), dv = Vector2::Distance(v[0].screen, v[3].screen);
    const int nu = std::clamp(static_cast<int>(std::ceil(du / kMaxCell)), 1, kMaxCellsPerSide);
    const int nv = std::clamp(static_cast<int>(std::ceil(dv / kMaxCell)), 1, kMaxCellsPerSide);
    auto at = [&](float s, float t) { return Mix(Mix(v[0], v[1], s), Mix(v[3], v[2], s), t); };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            const float s0 = static_cast<float>(i) / nu, s1 = static_cast<float>(i + 1) / nu;
            const float t0 = static_cast<float>(j) / nv, t1 = static_cast<float>(j + 1) / nv;
            const Vertex cell[5] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1), at((s0 + s1) / 2, (t0 + t1) / 2)};
            float minX = cell[0].screen.x, maxX = minX, minY = cell[0].screen.y, maxY = minY;
            for (const Vertex& c : cell) {
                minX = std::min(minX, c.screen.x);
                maxX = std::max(maxX, c.screen.x);
                minY = std::min(minY, c.screen.y);
                maxY = std::max(maxY, c.screen.y);
            }
            if (maxX < 0 || maxY < 0 || minX > width_ || minY > height_) continue;
            const int first = static_cast<int>(xy_.size() / 2);
            for (const Vertex& c : cell) Push(c);
            for (int k : {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}) indices_.push_back(first + k);
        }
    }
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
