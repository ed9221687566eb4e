/*
 * Keeps scaled copies of texture regions and hands out where each one lies. Get finds a region by
 * source, rectangle, size and kind in a hash table; a new one is normally only remembered, and
 * Make draws it when it is asked for in a later frame. Copies that fit a page are packed on
 * shelves in shared pages, larger ones get their own texture, and both count against one pixel
 * budget. EndFrame advances the frame count that ages are measured by and now and then releases
 * regions not asked for lately. PreparePage and PrepareOwn create textures ahead of need.
 */
#include "platform/render/ScaledImageCache.hpp"

#include <SDL.h>

#include <algorithm>

namespace lb {

namespace {
constexpr int kShelfStep = 8; // shelf heights are multiples of this: close sizes share shelves
constexpr std::size_t kMaxPages = ScaledImageCache::kMaxPixels / (std::uint64_t{ScaledImageCache::kPageSize} *
                                                                  ScaledImageCache::kPageSize);
constexpr std::uint64_t kPagePixels = std::uint64_t{ScaledImageCache::kPageSize} * ScaledImageCache::kPageSize;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
} // namespace

ScaledImageCache::ScaledImageCache(SDL_Renderer* renderer) : renderer_(renderer), slots_(kSlots) {
    pages_.reserve(kMaxPages);
    sources_.reserve(64);
    kinds_.reserve(256);
    // The capacity reserved here is also the limit on spares: Release and PrepareOwn compare the
    // size with it and do not let the vector grow.
    spares_.reserve(kMaxPixels / (std::uint64_t{kPageSize} * kPageSize));
}

// Has to run before the SDL renderer is destroyed, since that frees its textures too. A source may
// hold a null copy, a spare never does.
ScaledImageCache::~ScaledImageCache() {
    for (Slot& s : slots_)
        if (s.own) SDL_DestroyTexture(s.own);
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (Source& s : sources_)
        if (s.copy) SDL_DestroyTexture(s.copy);
    for (Spare& s : spares_) SDL_DestroyTexture(s.texture);
}

std::size_t ScaledImageCache::Home(const Key& k) const {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.texture);
    for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.kind}) h = Mix(h, static_cast<std::uint32_t>(v));
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    // The mask replaces a modulo, which needs kSlots to be a power of two.
    return static_cast<std::size_t>(h) & (kSlots - 1);
}

// Gives the slot holding the key or, when it is absent, the free slot ending its run, which is
// where Get puts it. The loop ends only at a free slot, so kMaxRegions must stay below kSlots.
std::size_t ScaledImageCache::Find(const Key& k) const {
    std::size_t i = Home(k);
    while (slots_[i].used && !(slots_[i].key == k)) i = (i + 1) & (kSlots - 1);
    return i;
}

void ScaledImageCache::Erase(std::size_t i) {
    // Linear probing without tombstones: later members of the run move back into the hole
    // unless that would put them before their home slot.
    std::size_t j = i;
    while (true) {
        j = (j + 1) & (kSlots - 1);
        if (!slots_[j].used) break;
        const std::size_t k = Home(slots_[j].key);
        // An entry stays if its home k lies after the hole i and up to its own slot j, going round
        // the end of the table. With the hole at 5 and an entry at 7, home 6 stays and home 5
        // moves. In a table of 16 with the hole at 14 and an entry at 1, homes 15, 0 and 1 stay.
        const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
        if (stays) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot{};
    --count_;
}

// FirstCopy takes this apart again, so the two must agree. SDL_BLENDMODE_BLEND is 1, so with
// colour modulation alone the kind is 1 * 4 + 2 = 6; there 6 / 4 gives back 1, bit 2 is set and
// bit 1 is not.
int ScaledImageCache::DrawKind(int blendMode, bool colourModulated, bool alphaModulated) {
    return blendMode * 4 + (colourModulated ? 2 : 0) + (alphaModulated ? 1 : 0);
}

// An empty Place means there is no copy to use this time. A region first seen in frame 10 gets
// none during that frame, however often it is asked for, and is made on the first request from
// frame 11 on; `now` skips that wait.
ScaledImageCache::Place ScaledImageCache::Get(SDL_Texture* texture, int x, int y, int w, int h, int width, int height,
                                              int copyKind, bool now) {
    if (!texture || w <= 0 || h <= 0 || width <= 0 || height <= 0) return {};
    const Key key{texture, x, y, w, h, width, height, copyKind};
    const std::size_t i = Find(key);
    Slot& s = slots_[i];
    if (!s.used) {
        // First sight: remembered, not made (unless the table is full: then not even that).
        if (count_ >= kMaxRegions) return {};
        std::uint64_t& kinds = KindsOf(texture);
        // A kind outside 0 to 63 has no bit, so it is never found as another way of drawing a
        // region.
        const std::uint64_t bit = copyKind >= 0 && copyKind < 64 ? std::uint64_t{1} << copyKind : 0;
        kinds |= bit;
        // If the same region was first seen in frame 10 with another kind and turns up with this
        // one in frame 40, it takes over frame 10 and is made at once instead of waiting again.
        // The pointer stays good because slots_ is not resized.
        const Slot* other = (kinds & ~bit) != 0 ? OtherWay(key, kinds & ~bit) : nullptr;
        s.used = true;
        s.key = key;
        s.firstFrame = s.lastFrame = frame_;
        ++count_;
        if (other) {
            // The region as it is drawn another way decides, as if it were one region.
            s.firstFrame = std::min(s.firstFrame, other->firstFrame);
            s.failed = other->failed;
            now = now || other->made();
        }
        if (!now && s.firstFrame == frame_) return {};
    }
    s.lastFrame = frame_;
    if (s.own) return {s.own, 0, 0};
    if (s.page >= 0) return {pages_[static_cast<std::size_t>(s.page)].texture, s.px, s.py};
    // A failed region is not tried again while its slot lives. Make also returns false for mere
    // lack of room, without setting failed, and then the next request tries again.
    if (s.failed || (s.firstFrame == frame_ && !now)) return {};
    if (!Make(s, copyKind)) return {};
    return s.own ? Place{s.own, 0, 0} : Place{pages_[static_cast<std::size_t>(s.page)].texture, s.px, s.py};
}

// The reference is good only until the next call, which may grow kinds_. Bits are not cleared when
// regions are erased, so OtherWay still has to check that a slot is used.
std::uint64_t& ScaledImageCache::KindsOf(SDL_Texture* texture) {
    for (auto& [t, kinds] : kinds_)
        if (t == texture) return kinds;
    kinds_.emplace_back(texture, 0);
    return kinds_.back().second;
}

const ScaledImageCache::Slot* ScaledImageCache::OtherWay(const Key& key, std::uint64_t kinds) const {
    const Slot* best = nullptr;
    for (int kind = 0; kind < 64; ++kind) {
        if (!(kinds >> kind & 1)) continue;
        Key k = key;
        k.kind = kind;
        const Slot& o = slots_[Find(k)];
        if (!o.used) continue;
        // A copy already made beats one only remembered; among equals the one seen earliest wins.
        if (!best || o.made() > best->made() || (o.made() == best->made() && o.firstFrame < best->firstFrame))
            best = &o;
    }
    return best;
}

bool ScaledImageCache::Make(Slot& s, int kind) {
    const Key& k = s.key;
    Uint32 format = 0;
    if (SDL_QueryTexture(k.texture, &format, nullptr, nullptr, nullptr) != 0) {
        s.failed = true;
        return false;
    }
    if (k.width > kPageSize || k.height > kPageSize) {
        // The real size of the texture, which TakeSpare replaces with the spare's own, often
        // larger one. The budget must give back that whole area later, not just the region's.
        int w = k.width, h = k.height;
        SDL_Texture* own = TakeSpare(format, k.width, k.height, w, h);
        if (!own) {
            const std::uint64_t size = std::uint64_t(k.width) * std::uint64_t(k.height);
            if (!RoomFor(size)) return false; // maybe later, when something is freed
            own = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, k.width, k.height);
            // Only a new texture is added: a spare has been counted since it was made.
            if (own) pixels_ += size;
        }
        if (!own || !Draw(k, own, 0, 0)) {
            if (own) {
                SDL_DestroyTexture(own);
                pixels_ -= std::uint64_t(w) * std::uint64_t(h);
            }
            s.failed = true;
            return false;
        }
        s.own = own;
        s.ownW = w;
        s.ownH = h;
        return true;
    }
    if (!Allocate(format, kind, k.width, k.height, s)) return false;
    if (!Draw(k, pages_[static_cast<std::size_t>(s.page)].texture, s.px, s.py)) {
        // Gives the shelf room back; the slot keeps its key so that the failure is remembered.
        Release(s);
        s.failed = true;
        return false;
    }
    return true;
}

namespace {
// Copies the pixels (alpha included) of `from`'s rectangle into `target`'s, scaled to fit,
// leaving `from` set up for drawing as it was.
bool PlainCopy(SDL_Renderer* renderer, SDL_Texture* from, const SDL_Rect* src, SDL_Texture* target, const SDL_Rect* dst) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetTextureBlendMode(from, &blend);
    SDL_GetTextureColorMod(from, &r, &g, &b);
    SDL_GetTextureAlphaMod(from, &a);
    // With no blending and neutral modulation the target's pixels are replaced, alpha included,
    // instead of mixed with what a reused shelf or spare still holds.
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    bool ok = SDL_SetRenderTarget(renderer, target) == 0;
    if (ok) {
        ok = SDL_RenderCopy(renderer, from, src, dst) == 0;
        SDL_SetRenderTarget(renderer, previous);
    }
    SDL_SetTextureBlendMode(from, blend);
    SDL_SetTextureColorMod(from, r, g, b);
    SDL_SetTextureAlphaMod(from, a);
    return ok;
}
} // namespace

SDL_Texture* ScaledImageCache::SourceOf(SDL_Texture* atlas) {
    for (const Source& s : sources_)
        if (s.atlas == atlas) return s.copy;
    Uint32 format = 0;
    int w = 0, h = 0;
    // The copy takes over the atlas's scale mode, so scaling from either gives the same filtering.
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    if (SDL_QueryTexture(atlas, &format, nullptr, &w, &h) != 0 || SDL_GetTextureScaleMode(atlas, &scale) != 0)
        return nullptr;
    const std::uint64_t size = std::uint64_t(w) * std::uint64_t(h);
    if (sourcePixels_ + size > kMaxSourcePixels) return nullptr; // asked again next time: cheap
    SDL_Texture* copy = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (copy && (SDL_SetTextureScaleMode(copy, scale) != 0 || !PlainCopy(renderer_, atlas, nullptr, copy, nullptr))) {
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    if (copy) sourcePixels_ += size;
    // A null copy is recorded too, so a failed attempt is not repeated and Draw goes on reading
    // the atlas itself. A failed query or a full budget returns earlier and records nothing.
    sources_.push_back({atlas, copy});
    return copy;
}

bool ScaledImageCache::Draw(const Key& k, SDL_Texture* target, int x, int y) {
    // Drawn once as a plain copy of the pixels (alpha included) into its place.
    SDL_Texture* from = SourceOf(k.texture);
    const SDL_Rect src{k.x, k.y, k.w, k.h};
    const SDL_Rect dst{x, y, k.width, k.height};
    return PlainCopy(renderer_, from ? from : k.texture, &src, target, &dst);
}

bool ScaledImageCache::Allocate(std::uint32_t format, int kind, int w, int h, Slot& s) {
    // Rounds up to the next multiple of 8: 13 becomes 16, 16 stays 16, 17 becomes 24.
    const int classH = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
    auto take = [&](std::size_t pi, int si, int x) {
        s.page = static_cast<int>(pi);
        s.shelf = si;
        s.px = x;
        s.py = pages_[pi].shelf[static_cast<std::size_t>(si)].y;
    };
    // A shelf of this height: room given back first, then its free end.
    for (std::size_t pi = 0; pi < pages_.size(); ++pi) {
        Page& p = pages_[pi];
        // Regions of different format or kind never share a page.
        if (p.format != format || p.kind != kind) continue;
        for (int si = 0; si < p.shelves; ++si) {
            Shelf& sh = p.shelf[static_cast<std::size_t>(si)];
            if (sh.h != classH) continue;
            for (int f = 0; f < sh.spans; ++f) {
                Span& span = sh.free[static_cast<std::size_t>(f)];
                if (span.w < w) continue;
                // The place is taken before the span shrinks. A request of 12 from a span at 40 of
                // width 30 gets x 40 and leaves a span at 52 of width 18.
                take(pi, si, span.x);
                span.x += w;
                span.w -= w;
                if (span.w == 0) {
                    std::copy(sh.free.begin() + f + 1, sh.free.begin() + sh.spans, sh.free.begin() + f);
                    --sh.spans;
                }
                return true;
            }
            if (sh.end + w <= kPageSize) {
                take(pi, si, sh.end);
                sh.end += w;
                return true;
            }
        }
    }
    // A new shelf below the others, on a new page if none has room.
    auto open = [&](std::size_t pi) {
        Page& p = pages_[pi];
        if (p.format != format || p.kind != kind || p.top + classH > kPageSize || p.shelves == static_cast<int>(p.shelf.size()))
            return false;
        // The shelf is filled in and counted only once the page is known to have the rows and a
        // free shelf entry; its y must be set before take reads it.
        Shelf& sh = p.shelf[static_cast<std::size_t>(p.shelves)];
        sh = Shelf{};
        sh.y = p.top;
        sh.h = classH;
        sh.end = w;
        p.top += classH;
        take(pi, p.shelves++, 0);
        return true;
    };
    for (std::size_t pi = 0; pi < pages_.size(); ++pi)
        if (open(pi)) return true;
    // A fresh page has room because Make sends larger regions elsewhere. This also needs kPageSize
    // to be a multiple of kShelfStep, or a height close to it would round past the page.
    return NewPage(format, kind) && open(pages_.size() - 1);
}

// Picks the smallest area that fits both ways. For 600 by 400, a spare of 800 by 500 (400000
// pixels) goes before one of 640 by 640 (409600). The pixels stay counted, and gotW and gotH are
// untouched when nothing fits.
SDL_Texture* ScaledImageCache::TakeSpare(std::uint32_t format, int w, int h, int& gotW, int& gotH) {
    std::size_t best = spares_.size();
    for (std::size_t i = 0; i < spares_.size(); ++i) {
        const Spare& s = spares_[i];
        if (s.format != format || s.w < w || s.h < h) continue;
        if (best == spares_.size() || std::uint64_t(s.w) * s.h < std::uint64_t(spares_[best].w) * spares_[best].h)
            best = i;
    }
    if (best == spares_.size()) return nullptr;
    const Spare s = spares_[best];
    spares_.erase(spares_.begin() + static_cast<std::ptrdiff_t>(best));
    gotW = s.w;
    gotH = s.h;
    return s.texture;
}

// Frees spares from the back until the request fits or none is left. Nothing is reserved: the
// caller adds to pixels_ once its texture exists.
bool ScaledImageCache::RoomFor(std::uint64_t pixels) {
    while (pixels_ + pixels > kMaxPixels && !spares_.empty()) {
        const Spare& s = spares_.back();
        SDL_DestroyTexture(s.texture);
        pixels_ -= std::uint64_t(s.w) * std::uint64_t(s.h);
        spares_.pop_back();
    }
    return pixels_ + pixels <= kMaxPixels;
}

void ScaledImageCache::FirstCopy(SDL_Texture* t, int kind) {
    // Copied as a region of this kind is (see DrawKind): the same blend mode and the same
    // modulation switched on, so SDL keeps the blitter it makes now.
    SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(kind / 4));
    // SDL treats 255 as no modulation, so 254 is the least change that switches it on.
    const Uint8 colour = (kind & 2) ? 254 : 255;
    SDL_SetTextureColorMod(t, colour, colour, colour);
    SDL_SetTextureAlphaMod(t, (kind & 1) ? 254 : 255);
    // The pixel it lands on is put back: a scene loaded at the end of a run's last frame
    // leaves that frame as it was drawn (its screenshot is taken after).
    const SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    // Read before the copy lands on it; 4 is the length in bytes of a row of one pixel.
    const bool saved = SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) == 0;
    SDL_RenderCopy(renderer_, t, &one, &one);
    if (!saved) return;
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // ARGB8888 has alpha in the top byte: 0xFF204060 is red 0x20, green 0x40, blue 0x60, alpha
    // 0xFF.
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8),
                           static_cast<Uint8>(pixel), static_cast<Uint8>(pixel >> 24));
    SDL_RenderDrawPoint(renderer_, 0, 0);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

bool ScaledImageCache::PrepareOwn(SDL_Texture* source, int width, int height, int kind) {
    Uint32 format = 0;
    if (!source || kind < 0 || (width <= kPageSize && height <= kPageSize) ||
        SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0)
        return false;
    constexpr int kMargin = 8;
    // The margin lets a region that comes out slightly larger still fit: prepared for 1000 by 700,
    // the spare is 1008 by 708 and serves anything up to that.
    const int w = width + kMargin, h = height + kMargin;
    const std::uint64_t size = std::uint64_t(w) * std::uint64_t(h);
    // Tests the budget directly instead of through RoomFor, so preparing one spare never frees
    // another.
    if (pixels_ + size > kMaxPixels || spares_.size() == spares_.capacity()) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    FirstCopy(t, kind);
    spares_.push_back({t, format, w, h});
    pixels_ += size;
    return true;
}

// Slots refer to pages by index, so a page must not be taken out of the vector while regions
// exist. An emptied page stays and remains counted.
bool ScaledImageCache::NewPage(std::uint32_t format, int kind) {
    if (pages_.size() >= kMaxPages || !RoomFor(kPagePixels)) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, kPageSize, kPageSize);
    if (!t) return false;
    pages_.push_back(Page{});
    pages_.back().texture = t;
    pages_.back().format = format;
    pages_.back().kind = kind;
    pixels_ += kPagePixels;
    return true;
}

bool ScaledImageCache::PreparePage(SDL_Texture* source, int kind) {
    Uint32 format = 0;
    if (!source || kind < 0 || SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr) != 0) return false;
    // One page of the format and kind is enough, even if it is full; Allocate adds more when
    // needed.
    for (const Page& p : pages_)
        if (p.format == format && p.kind == kind) return true;
    if (!NewPage(format, kind)) return false;
    FirstCopy(pages_.back().texture, kind);
    return true;
}

// Gives back the room but leaves the key and used flag, so the caller decides whether the slot is
// erased. A region that was never made, or was already released, passes through unchanged.
void ScaledImageCache::Release(Slot& s) {
    if (s.own) {
        // Kept for the next large region (its pixels stay counted); freed when room is needed.
        if (spares_.size() < spares_.capacity()) {
            std::uint32_t format = 0;
            SDL_QueryTexture(s.own, &format, nullptr, nullptr, nullptr);
            spares_.push_back({s.own, format, s.ownW, s.ownH});
        } else {
            SDL_DestroyTexture(s.own);
            pixels_ -= std::uint64_t(s.ownW) * std::uint64_t(s.ownH);
        }
        s.own = nullptr;
    }
    if (s.page < 0) return;
    Page& p = pages_[static_cast<std::size_t>(s.page)];
    Shelf& sh = p.shelf[static_cast<std::size_t>(s.shelf)];
    const int x = s.px, w = s.key.width;
    s.page = s.shelf = -1;
    // The last region on the shelf simply pulls the free end back: with end at 100, releasing x 80
    // of width 20 sets it to 80.
    if (x + w == sh.end) {
        sh.end = x;
    } else {
        // Kept sorted and merged with its neighbours; with no span left to record it in,
        // the room stays lost until the shelf empties from the end.
        int at = 0;
        while (at < sh.spans && sh.free[static_cast<std::size_t>(at)].x < x) ++at;
        Span* prev = at > 0 ? &sh.free[static_cast<std::size_t>(at - 1)] : nullptr;
        Span* next = at < sh.spans ? &sh.free[static_cast<std::size_t>(at)] : nullptr;
        // Closing the gap between two spans joins all three: spans 0 to 10 and 30 to 45 with 10 to
        // 30 released become one from 0 to 45, and the second entry is removed.
        if (prev && prev->x + prev->w == x) {
            prev->w += w;
            if (next && prev->x + prev->w == next->x) {
                prev->w += next->w;
                std::copy(sh.free.begin() + at + 1, sh.free.begin() + sh.spans, sh.free.begin() + at);
                --sh.spans;
            }
        } else if (next && x + w == next->x) {
            next->x = x;
            next->w += w;
        } else if (sh.spans < static_cast<int>(sh.free.size())) {
            // Shifts the later spans one place right, from the back because the ranges overlap, to
            // keep them sorted by x.
            std::copy_backward(sh.free.begin() + at, sh.free.begin() + sh.spans, sh.free.begin() + sh.spans + 1);
            sh.free[static_cast<std::size_t>(at)] = Span{x, w};
            ++sh.spans;
        }
    }
    // A free span that reaches the free end joins it.
    while (sh.spans > 0) {
        // If the end has just moved back to 80 and the last span covers 60 to 80, the end moves on
        // to 60 and the span is dropped.
        const Span& last = sh.free[static_cast<std::size_t>(sh.spans - 1)];
        if (last.x + last.w != sh.end) break;
        sh.end = last.x;
        --sh.spans;
    }
    // Empty shelves at the bottom of the page give their rows back.
    while (p.shelves > 0) {
        // Only the lowest shelf can go, since p.top is a single mark. An empty shelf with used
        // ones below keeps its height and waits for regions of that height.
        const Shelf& bottom = p.shelf[static_cast<std::size_t>(p.shelves - 1)];
        if (bottom.end != 0) break;
        p.top = bottom.y;
        --p.shelves;
    }
}

// Has to be called once per frame, as Get tells a repeated request in the same frame from a later
// one by frame_. Because of the sweep's interval, a region may outlive kKeepFrames by up to 29
// frames.
void ScaledImageCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return; // a sweep now and then is enough
    for (std::size_t i = 0; i < kSlots;) {
        Slot& s = slots_[i];
        if (!s.used || frame_ - s.lastFrame <= kKeepFrames) {
            ++i;
            continue;
        }
        // Release comes first: Erase overwrites the slot, and with it the only record of the
        // texture or shelf room.
        Release(s);
        Erase(i); // a later member of the run may have moved here: look at i again
    }
}

} // namespace lb
