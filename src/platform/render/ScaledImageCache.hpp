#pragma once
// Images kept at the size they are drawn, for SDL's software renderer. It copies an image
// at its own size with fast blitters, but a scaled and blended copy goes through a slow
// general one, several times the cost (a full-screen background: about 6 ms against 1).
// Nearly everything in a frame is drawn at the same size frame after frame (tiles at the
// camera's zoom, backgrounds, HUD images), so each such region is scaled once and copied
// from there.
//
// A region is made on the second frame that asks for it, so a size seen once (an object
// being scaled by an animation) costs nothing; regions unused for a while are freed, and
// the whole stays under a pixel budget. Regions live on shared pages (large textures of
// the source's pixel format, packed in shelves), so a region seen for the first time in
// play makes no texture; only one larger than a page gets a texture of its own. The
// regions are remembered in a table of fixed size: a new size seen in play allocates
// nothing either. Engine code only.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lb {

class ScaledImageCache {
public:
    explicit ScaledImageCache(SDL_Renderer* renderer);
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // Where a region's scaled pixels are: `width` x `height` pixels at (x, y) of `texture`.
    struct Place {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0;
        explicit operator bool() const { return texture != nullptr; }
    };
    // The pixels (x, y, w, h) of `texture` scaled to exactly `width` x `height`, or an empty
    // place while it is not worth making (first sight, no room, a failure). `texture` must
    // live as long as this cache (atlas textures of the same renderer).
    //
    // `copyKind` (DrawKind) says how the caller copies from the place. Each time a texture is
    // copied with another blend mode, or with colour or alpha modulation switched on or off,
    // SDL rebuilds its blitter for it (an allocation each time), so regions drawn alike
    // share pages and the others get pages of their own. A region drawn more than one way
    // (a particle whose tint or fade comes and goes) is kept once per way, each on its
    // page; once one of them is made, or was seen on an earlier frame, the others are made
    // on first sight, so the region is drawn from its scaled image whichever way it is drawn.
    //
    // `now` makes it on first sight: for a copy that would otherwise be scaled into a
    // temporary image anyway (SDL does so, allocating, when it crosses the target's edge).
    Place Get(SDL_Texture* texture, int x, int y, int w, int h, int width, int height, int copyKind = 0,
              bool now = false);
    // The kind of copy made with this blend mode (an SDL_BlendMode) and modulation.
    static int DrawKind(int blendMode, bool colourModulated, bool alphaModulated);
    // Makes the copy regions of this atlas are scaled from now (a scene being loaded),
    // rather than with its first region in play.
    void PrepareSource(SDL_Texture* atlas) {
        if (atlas) SourceOf(atlas);
    }
    // Makes, while a scene is being loaded, the page that regions of `source`'s pixel format
    // copied this way (`copyKind`) will be kept on, and copies from it once into the current
    // target (the frame's: what is drawn there now is cleared when the next frame begins),
    // since SDL also allocates on a texture's first copy into a target. False when there is
    // no room for it.
    bool PreparePage(SDL_Texture* source, int copyKind);
    // The same for a region larger than a page, which is kept on a texture of its own: one
    // at least `width` x `height` (a little larger, for a size that rounds differently in
    // play) is made now and kept spare until a region of `source`'s format fits on it.
    // Textures of regions freed later are kept spare too, so a large image that shows
    // again (a panel opened once more) makes none. False when there is no room.
    bool PrepareOwn(SDL_Texture* source, int width, int height, int copyKind);
    // Spare textures for large regions (see PrepareOwn).
    std::size_t spares() const { return spares_.size(); }
    // Once per drawn frame: frees what was not used lately.
    void EndFrame();

    // Regions remembered (made or seen once), pages made, pixels held by pages and regions
    // of their own.
    std::size_t regions() const { return count_; }
    std::size_t pages() const { return pages_.size(); }
    std::uint64_t pixels() const { return pixels_; }
    // Atlases with a drawing copy (see Draw), and the pixels those copies hold.
    std::size_t sources() const { return sources_.size(); }
    std::uint64_t sourcePixels() const { return sourcePixels_; }

    static constexpr std::uint64_t kMaxPixels = 8u << 20; // 32 MB of 32-bit pixels
    static constexpr std::uint64_t kKeepFrames = 120;     // two seconds unused
    static constexpr int kPageSize = 512;
    // Regions remembered at once; a first sight beyond that is simply not remembered (it is
    // drawn the slow way) until a sweep frees room. Far more than a level shows in two
    // seconds, animated sizes included.
    static constexpr std::size_t kSlots = 4096;
    static constexpr std::size_t kMaxRegions = kSlots * 3 / 4; // keeps probe runs short
    // Room for the atlases' drawing copies, apart from the regions' budget; an atlas past it
    // is drawn from itself.
    static constexpr std::uint64_t kMaxSourcePixels = 4u << 20; // 16 MB

private:
    struct Key {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0, width = 0, height = 0;
        int kind = 0;
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        Key key;
        bool used = false;
        bool failed = false;
        SDL_Texture* own = nullptr; // a region larger than a page
        int ownW = 0, ownH = 0;     // its texture's size
        int page = -1, shelf = -1;  // on a page: where
        int px = 0, py = 0;
        std::uint64_t firstFrame = 0, lastFrame = 0;
        bool made() const { return own || page >= 0; }
    };
    // A strip of a page holding regions of one height class side by side. Room given back
    // in its middle is kept as free spans for later regions.
    struct Span {
        int x = 0, w = 0;
    };
    struct Shelf {
        int y = 0, h = 0;
        int end = 0; // everything right of it is free
        int spans = 0;
        std::array<Span, 32> free{};
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        std::uint32_t format = 0;
        int kind = 0;
        int top = 0; // below the last shelf
        int shelves = 0;
        std::array<Shelf, kPageSize / 8> shelf{};
    };

    std::size_t Home(const Key& k) const;
    std::size_t Find(const Key& k) const; // its slot, or the empty slot where it would go
    void Erase(std::size_t i);
    // The same region remembered for another way of copying it, if any: made ones first,
    // then the one seen first.
    const Slot* OtherWay(const Key& key, std::uint64_t kinds) const;
    // The ways (a bit per DrawKind) each texture was asked for so far: most are only ever
    // drawn one way, and their regions need no look for another.
    std::uint64_t& KindsOf(SDL_Texture* texture);
    std::vector<std::pair<SDL_Texture*, std::uint64_t>> kinds_;
    bool Make(Slot& s, int kind);
    bool Allocate(std::uint32_t format, int kind, int w, int h, Slot& s);
    bool NewPage(std::uint32_t format, int kind); // appended to pages_
    // A texture of this format at least this large, kept spare; null if none.
    SDL_Texture* TakeSpare(std::uint32_t format, int w, int h, int& gotW, int& gotH);
    // Frees spare textures until `pixels` more fit the budget; false if they still do not.
    bool RoomFor(std::uint64_t pixels);
    // The first copy into the frame's target, made as a region of this kind is copied.
    void FirstCopy(SDL_Texture* t, int kind);
    struct Spare {
        SDL_Texture* texture = nullptr;
        std::uint32_t format = 0;
        int w = 0, h = 0;
    };
    std::vector<Spare> spares_;
    void Release(Slot& s);
    bool Draw(const Key& k, SDL_Texture* target, int x, int y);
    // SDL's software renderer rebuilds a texture's blitter (and allocates) whenever it is
    // copied into another target than the last time. So regions are scaled from a copy of
    // their atlas, made with the first of them, and the atlas itself keeps drawing to the
    // screen only. Null when there is no room for one: then the atlas is used.
    SDL_Texture* SourceOf(SDL_Texture* atlas);
    struct Source {
        SDL_Texture* atlas = nullptr;
        SDL_Texture* copy = nullptr; // null: could not be made
    };

    SDL_Renderer* renderer_;
    std::vector<Slot> slots_;
    std::vector<Page> pages_;
    std::vector<Source> sources_;
    std::uint64_t sourcePixels_ = 0;
    std::size_t count_ = 0;
    std::uint64_t frame_ = 1;
    std::uint64_t pixels_ = 0;
};

} // namespace lb
