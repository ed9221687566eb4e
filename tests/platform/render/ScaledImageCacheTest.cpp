// Images kept at their drawn size: where they are made, what they hold, how room on the
// shared pages and in the table of regions comes back.
#include "platform/render/ScaledImageCache.hpp"
#include "platform/render/SpriteBatch.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

using namespace lb;

namespace {

class ScaledImages : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        // A source atlas whose every pixel differs from its neighbours, alpha included.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 4),
                                static_cast<Uint8>((x * y) & 255), static_cast<Uint8>(128 + x + y));
        source_ = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        ASSERT_NE(source_, nullptr);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_BLEND);
        cache_ = std::make_unique<ScaledImageCache>(renderer_);
    }
    void TearDown() override {
        cache_.reset();
        SDL_DestroyTexture(source_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    // Asked for this frame twice, made on the next one (as the game asks: every frame).
    ScaledImageCache::Place Made(int x, int y, int w, int h, int width, int height, int kind = 0) {
        cache_->Get(source_, x, y, w, h, width, height, kind);
        cache_->EndFrame();
        return cache_->Get(source_, x, y, w, h, width, height, kind);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) cache_->EndFrame();
    }
    // The pixels of a texture's rectangle.
    std::vector<Uint32> Pixels(SDL_Texture* t, int x, int y, int w, int h) {
        std::vector<Uint32> px(static_cast<std::size_t>(w * h));
        SDL_Texture* before = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, t);
        const SDL_Rect r{x, y, w, h};
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        SDL_SetRenderTarget(renderer_, before);
        return px;
    }
    // The region scaled on its own, as a texture of exactly the drawn size.
    std::vector<Uint32> Reference(int x, int y, int w, int h, int width, int height) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(renderer_, t);
        const SDL_Rect src{x, y, w, h};
        SDL_RenderCopy(renderer_, source_, &src, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_BLEND);
        auto px = Pixels(t, 0, 0, width, height);
        SDL_DestroyTexture(t);
        return px;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_ = nullptr;
    std::unique_ptr<ScaledImageCache> cache_;
};

TEST_F(ScaledImages, ARegionIsMadeOnItsSecondFrameHoldingExactlyTheScaledPixels) {
    struct Case {
        int x, y, w, h, width, height;
    };
    // Enlarged, shrunk, odd sizes, and one larger than a page (a texture of its own).
    for (const Case c : {Case{0, 0, 8, 8, 17, 9}, Case{10, 20, 30, 12, 30, 12}, Case{5, 5, 40, 40, 23, 61},
                         Case{0, 0, 64, 64, ScaledImageCache::kPageSize + 20, 70}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_FALSE(cache_->Get(source_, c.x, c.y, c.w, c.h, c.width, c.height));
        EXPECT_FALSE(cache_->Get(source_, c.x, c.y, c.w, c.h, c.width, c.height)) << "same frame: still not made";
        cache_->EndFrame();
        const ScaledImageCache::Place p = cache_->Get(source_, c.x, c.y, c.w, c.h, c.width, c.height);
        ASSERT_TRUE(p);
        EXPECT_EQ(Pixels(p.texture, p.x, p.y, c.width, c.height), Reference(c.x, c.y, c.w, c.h, c.width, c.height));
        // The source keeps the way it is drawn.
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(source_, &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    }
}

// Regions are scaled from one copy of their atlas (the atlas itself only draws to the
// screen), and still hold exactly the region scaled from the atlas.
TEST_F(ScaledImages, RegionsAreScaledFromOneCopyOfTheirAtlas) {
    EXPECT_EQ(cache_->sources(), 0u);
    for (int i = 0; i < 3; ++i) {
        const ScaledImageCache::Place p = Made(i * 8, 4, 8, 8, 13 + i, 7);
        ASSERT_TRUE(p);
        EXPECT_EQ(Pixels(p.texture, p.x, p.y, 13 + i, 7), Reference(i * 8, 4, 8, 8, 13 + i, 7)) << i;
    }
    EXPECT_EQ(cache_->sources(), 1u);
    EXPECT_EQ(cache_->sourcePixels(), 64u * 64u);
}

// A whole image drawn scaled across the target's edge is made on its first sight (SDL would
// scale it whole into a temporary image and clip that), and drawn from its region gives the
// very pixels of that general path, tinted or faded alike.
TEST_F(ScaledImages, AnImageScaledAcrossTheEdgeIsMadeAtOnceWithTheSamePixels) {
    struct Case {
        const char* what;
        float x, y;
        Color colour;
    };
    for (const Case& c : {Case{"left edge", -7, 40, {1, 1, 1, 1}}, Case{"bottom edge, tinted", 100, 245, {1, 0.5f, 0.25f, 1}},
                          Case{"corner, faded", 243, -6, {1, 1, 1, 0.5f}}}) {
        SCOPED_TRACE(c.what);
        auto draw = [&](ScaledImageCache* cache) {
            SDL_SetRenderDrawColor(renderer_, 20, 40, 60, 255);
            SDL_RenderClear(renderer_);
            SpriteBatch batch;
            batch.Begin(renderer_, 256, 256, cache);
            const float w = 21, h = 17, u0 = 4 / 64.0f, u1 = 12 / 64.0f;
            const SpriteBatch::Vertex v[4] = {{{c.x, c.y + h}, {u0, u1}, c.colour},
                                              {{c.x + w, c.y + h}, {u1, u1}, c.colour},
                                              {{c.x + w, c.y}, {u1, u0}, c.colour},
                                              {{c.x, c.y}, {u0, u0}, c.colour}};
            batch.Quad(source_, Blend::Alpha, v);
            batch.Flush();
            return Pixels(nullptr, 0, 0, 256, 256);
        };
        const std::vector<Uint32> general = draw(nullptr);
        ScaledImageCache cache(renderer_);
        EXPECT_EQ(draw(&cache), general);
        EXPECT_EQ(cache.regions(), 1u);
        EXPECT_EQ(cache.pages(), 1u) << "made on first sight";
    }
    // Inside the view it waits for its second frame as any other.
    ScaledImageCache cache(renderer_);
    SpriteBatch batch;
    batch.Begin(renderer_, 256, 256, &cache);
    const Color white{1, 1, 1, 1};
    const SpriteBatch::Vertex v[4] = {{{50, 67}, {0, 0.5f}, white}, {{71, 67}, {0.5f, 0.5f}, white},
                                      {{71, 50}, {0.5f, 0}, white}, {{50, 50}, {0, 0}, white}};
    batch.Quad(source_, Blend::Alpha, v);
    batch.Flush();
    EXPECT_EQ(cache.pages(), 0u);
}

TEST_F(ScaledImages, RegionsShareAPageAndRoomGivenBackIsUsedAgain) {
    // 40 tiles at one size: one page, side by side, none overlapping.
    std::set<std::tuple<SDL_Texture*, int, int>> first;
    for (int i = 0; i < 40; ++i) {
        const auto p = Made(i, 0, 8, 8, 48, 48);
        ASSERT_TRUE(p);
        first.insert({p.texture, p.x, p.y});
    }
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(cache_->pages(), 1u);
    // Unused for longer than they are kept: gone, and 40 other tiles of that size take the
    // same places instead of another page.
    Frames(static_cast<int>(ScaledImageCache::kKeepFrames) + 31);
    EXPECT_EQ(cache_->regions(), 0u);
    std::set<std::tuple<SDL_Texture*, int, int>> second;
    for (int i = 0; i < 40; ++i) {
        const auto p = Made(i, 8, 8, 8, 48, 48);
        ASSERT_TRUE(p);
        second.insert({p.texture, p.x, p.y});
    }
    EXPECT_EQ(second, first);
    EXPECT_EQ(cache_->pages(), 1u);
}

TEST_F(ScaledImages, RoomFreedInTheMiddleOfAShelfIsTakenByTheNextRegion) {
    const auto a = Made(0, 0, 8, 8, 30, 20), b = Made(1, 0, 8, 8, 30, 20), c = Made(2, 0, 8, 8, 30, 20);
    ASSERT_TRUE(a && b && c);
    // a and c stay in use, b is left alone until it is swept away.
    for (int i = 0; i < static_cast<int>(ScaledImageCache::kKeepFrames) + 31; ++i) {
        cache_->Get(source_, 0, 0, 8, 8, 30, 20);
        cache_->Get(source_, 2, 0, 8, 8, 30, 20);
        cache_->EndFrame();
    }
    EXPECT_EQ(cache_->regions(), 2u);
    // A narrower region of the same height class lands in b's place; a and c never moved.
    const auto d = Made(3, 0, 8, 8, 25, 18);
    EXPECT_EQ(std::tie(d.texture, d.x, d.y), std::tie(b.texture, b.x, b.y));
    const auto a2 = cache_->Get(source_, 0, 0, 8, 8, 30, 20), c2 = cache_->Get(source_, 2, 0, 8, 8, 30, 20);
    EXPECT_EQ(std::tie(a2.x, a2.y), std::tie(a.x, a.y));
    EXPECT_EQ(std::tie(c2.x, c2.y), std::tie(c.x, c.y));
    EXPECT_EQ(Pixels(d.texture, d.x, d.y, 25, 18), Reference(3, 0, 8, 8, 25, 18));
}

TEST_F(ScaledImages, RegionsCopiedInAnotherWayGetAPageOfTheirOwn) {
    const int plain = ScaledImageCache::DrawKind(SDL_BLENDMODE_BLEND, false, false);
    const int tinted = ScaledImageCache::DrawKind(SDL_BLENDMODE_BLEND, true, false);
    const int added = ScaledImageCache::DrawKind(SDL_BLENDMODE_ADD, false, true);
    EXPECT_NE(plain, tinted);
    EXPECT_NE(tinted, added);
    const auto a = Made(0, 0, 8, 8, 16, 16, plain), b = Made(1, 0, 8, 8, 16, 16, plain);
    const auto c = Made(2, 0, 8, 8, 16, 16, tinted), d = Made(3, 0, 8, 8, 16, 16, added);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, c.texture);
    EXPECT_NE(c.texture, d.texture);
    EXPECT_EQ(cache_->pages(), 3u);
}

// A particle of one size whose fade comes and goes: the same region is asked for faded and
// not, frame after frame. It is kept once per way, each on the page of that way, so no page
// is ever copied both ways; the second way is made at its first sight once the first is
// made (or was seen a frame before), as the one region it is.
TEST_F(ScaledImages, ARegionDrawnTwoWaysIsKeptOnePlacePerWayMadeAsOneRegion) {
    const int plain = ScaledImageCache::DrawKind(SDL_BLENDMODE_BLEND, false, false);
    const int faded = ScaledImageCache::DrawKind(SDL_BLENDMODE_BLEND, false, true);
    const ScaledImageCache::Place a = Made(4, 4, 8, 8, 20, 20, plain);
    ASSERT_TRUE(a);
    const ScaledImageCache::Place b = cache_->Get(source_, 4, 4, 8, 8, 20, 20, faded);
    ASSERT_TRUE(b) << "made on its first sight: the region is already made";
    EXPECT_NE(a.texture, b.texture);
    EXPECT_EQ(Pixels(b.texture, b.x, b.y, 20, 20), Reference(4, 4, 8, 8, 20, 20));
    for (int frame = 0; frame < 6; ++frame) {
        cache_->EndFrame();
        const int kind = frame % 2 ? plain : faded;
        const ScaledImageCache::Place p = cache_->Get(source_, 4, 4, 8, 8, 20, 20, kind);
        ASSERT_TRUE(p);
        EXPECT_EQ(p.texture, kind == plain ? a.texture : b.texture) << frame;
    }
    EXPECT_EQ(cache_->pages(), 2u);
    // Seen one way on a frame and the other way on the next: made then, as one region is.
    cache_->Get(source_, 30, 4, 8, 8, 12, 12, plain);
    EXPECT_FALSE(cache_->Get(source_, 30, 4, 8, 8, 12, 12, faded)) << "both first seen this frame";
    cache_->EndFrame();
    EXPECT_TRUE(cache_->Get(source_, 30, 4, 8, 8, 12, 12, faded));
}

// Pages and large regions' textures made ahead are copied once into the target (SDL
// allocates on a texture's first copy); the frame there keeps every pixel it had, whatever
// the way of copying, an opaque one included.
TEST_F(ScaledImages, TexturesMadeAheadLeaveTheFrameAsItWas) {
    SDL_Texture* opaque = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, 8, 8);
    ASSERT_NE(opaque, nullptr);
    SDL_SetRenderDrawColor(renderer_, 10, 200, 30, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 1, 2, 3, 4);
    const auto before = Pixels(nullptr, 0, 0, 4, 4);
    for (int kind : {ScaledImageCache::DrawKind(SDL_BLENDMODE_NONE, false, false),
                     ScaledImageCache::DrawKind(SDL_BLENDMODE_BLEND, true, true),
                     ScaledImageCache::DrawKind(SDL_BLENDMODE_ADD, true, false)}) {
        EXPECT_TRUE(cache_->PreparePage(opaque, kind));
        EXPECT_TRUE(cache_->PrepareOwn(opaque, ScaledImageCache::kPageSize + 1, 40, kind));
    }
    EXPECT_EQ(cache_->pages(), 3u);
    EXPECT_EQ(cache_->spares(), 3u);
    EXPECT_EQ(Pixels(nullptr, 0, 0, 4, 4), before);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    EXPECT_EQ(std::make_tuple(r, g, b, a), std::make_tuple(1, 2, 3, 4)) << "the drawing colour is kept";
    EXPECT_TRUE(cache_->PreparePage(opaque, ScaledImageCache::DrawKind(SDL_BLENDMODE_NONE, false, false)));
    EXPECT_EQ(cache_->pages(), 3u) << "one page per format and way";
    SDL_DestroyTexture(opaque);
}

TEST_F(ScaledImages, ANewSizeEveryFrameNeitherOutgrowsTheTableNorHidesTheSteadyRegions) {
    // An object scaled by an animation for a long while, beside a few steady tiles.
    std::vector<ScaledImageCache::Place> steady(8);
    for (int frame = 0; frame < 20000; ++frame) {
        cache_->Get(source_, 0, 0, 16, 16, 20 + frame % 997, 20 + frame / 997);
        for (int t = 0; t < 8; ++t) {
            const auto p = cache_->Get(source_, t * 8, 32, 8, 8, 40, 40);
            if (frame == 1) steady[static_cast<std::size_t>(t)] = p;
            else if (frame > 1) {
                ASSERT_TRUE(p) << "tile " << t << " at frame " << frame;
                ASSERT_EQ(std::tie(p.texture, p.x, p.y),
                          std::tie(steady[static_cast<std::size_t>(t)].texture, steady[static_cast<std::size_t>(t)].x,
                                   steady[static_cast<std::size_t>(t)].y))
                    << "tile " << t << " was made again at frame " << frame;
            }
        }
        ASSERT_LE(cache_->regions(), ScaledImageCache::kMaxRegions);
        cache_->EndFrame();
    }
    // Sizes seen once were never made.
    EXPECT_EQ(cache_->pages(), 1u);
    // Once the animation stops, the sweeps leave only the tiles.
    Frames(static_cast<int>(ScaledImageCache::kKeepFrames) + 31);
    EXPECT_EQ(cache_->regions(), 0u);
}

TEST_F(ScaledImages, ThePixelBudgetHolds) {
    // Regions of a page each: pages stop at the budget, and what does not fit is drawn the
    // slow way (an empty place) rather than over it.
    int made = 0, refused = 0;
    for (int i = 0; i < 64; ++i) {
        const auto p = Made(i % 32, i / 32, 8, 8, ScaledImageCache::kPageSize, ScaledImageCache::kPageSize / 2 + 1);
        (p ? made : refused)++;
        ASSERT_LE(cache_->pixels(), ScaledImageCache::kMaxPixels);
    }
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(cache_->pixels(), cache_->pages() * std::uint64_t{ScaledImageCache::kPageSize} * ScaledImageCache::kPageSize);
}

} // namespace
