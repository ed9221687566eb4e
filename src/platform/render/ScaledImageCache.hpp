#pragma once
// Images kept at the size they are drawn, for SDL's software renderer. It copies an image
// at its own size with fast blitters, but a scaled and blended copy goes through a slow
// general one, several times the cost (a full-screen background: about 6 ms against 1).
// Nearly everything in a frame is drawn at the same size frame after frame (tiles at the
// camera's zoom, backgrounds, HUD images), so each such region is scaled once into a
// texture of exactly its drawn size and copied from there.
//
// A region is made on the second frame that asks for it, so a size seen once (an object
// being scaled by an animation) costs nothing; regions unused for a while are freed, and
// the whole stays under a pixel budget. Engine code only.
#include <cstdint>
#include <map>

struct SDL_Renderer;
struct SDL_Texture;

namespace lb {

class ScaledImageCache {
public:
    explicit ScaledImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // The pixels (x, y, w, h) of `texture` scaled to exactly `width` x `height`, or null
    // while it is not worth making (first sight, over budget, a failure). `texture` must live
    // as long as this cache (atlas textures of the same renderer).
    SDL_Texture* Get(SDL_Texture* texture, int x, int y, int w, int h, int width, int height);
    // Once per drawn frame: frees what was not used lately.
    void EndFrame();

    std::size_t regions() const { return entries_.size(); }
    std::uint64_t pixels() const { return pixels_; }

    static constexpr std::uint64_t kMaxPixels = 8u << 20; // 32 MB of 32-bit pixels
    static constexpr std::uint64_t kKeepFrames = 120;     // two seconds unused

private:
    struct Key {
        SDL_Texture* texture;
        int x, y, w, h, width, height;
        bool operator<(const Key& o) const;
    };
    struct Entry {
        SDL_Texture* scaled = nullptr;
        std::uint64_t firstFrame = 0, lastFrame = 0;
        bool failed = false;
    };
    SDL_Texture* Make(const Key& k);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t pixels_ = 0;
};

} // namespace lb
