#pragma once
// Collects textured quads and hands them to SDL_RenderGeometry, one call per run of quads
// that share a texture and a blend mode (the caller feeds them in drawing order).
#include "platform/Math.hpp"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lb {

class ScaledImageCache;

enum class Blend { Alpha, Additive };

class SpriteBatch {
public:
    struct Vertex {
        Vector2 screen; // logical pixels
        Vector2 uv;     // 0..1 of the texture
        Color color;
    };

    // The image region a quad is cut from (atlas pixels) and the size the whole region is
    // drawn at (logical pixels): a repeating background cut into pieces names its sprite
    // once, so every piece is cut from the same scaled image.
    struct Region {
        int x = 0, y = 0, w = 0, h = 0;
        float drawnW = 0, drawnH = 0;
    };

    // Starts a frame of drawing into a view of the given size (logical pixels). With a
    // cache, upright quads on the software renderer are copied from images kept at their
    // drawn size.
    void Begin(SDL_Renderer* renderer, float width = 1280, float height = 720, ScaledImageCache* cache = nullptr);
    // Vertices in order around the quad; the part outside the view is cut off.
    void Quad(SDL_Texture* texture, Blend blend, const Vertex (&v)[4], const Region* region = nullptr);
    void Flush();
    // Room for a run of this many upright quads (a scene being loaded: its largest particle
    // effect), so drawing them grows nothing.
    void Reserve(int quads);

    int batches() const { return batches_; }

    // How a quad of one colour cut from `texture` is copied from its scaled image (a
    // ScaledImageCache draw kind), so that a scene being loaded can make the pages its
    // copies will be kept on.
    static int CopyKind(SDL_Texture* texture, Blend blend, Color color);

    // Benchmarks: while a list is set, every quad drawn (world and UI) is also appended to
    // it as plain geometry, runs of one texture and blend mode in drawing order.
    struct CapturedRun {
        SDL_Texture* texture = nullptr;
        int mode = 0; // SDL_BlendMode
        std::vector<float> xy, uv;
        std::vector<unsigned char> rgba;
        std::vector<int> indices;
    };
    static void Capture(std::vector<CapturedRun>* runs);
    // Appends one quad to the capture, if any (the UI's copies come here too).
    static void Captured(SDL_Texture* texture, int mode, const Vertex (&v)[4]);
    static bool capturing();
    int quads() const { return quads_; }

private:
    void Push(const Vertex& v);
    bool CopyScaled(SDL_Texture* texture, Blend blend, const Vertex (&v)[4], const Region* region);
    SDL_Renderer* renderer_ = nullptr;
    ScaledImageCache* cache_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Blend blend_ = Blend::Alpha;
    bool opaque_ = true; // every vertex so far has alpha 1
    float width_ = 1280, height_ = 720;
    bool software_ = false; // SDL's software renderer: upright quads are snapped to pixels
    std::vector<float> xy_;           // positions, 2 per vertex
    std::vector<unsigned char> rgba_; // colours, 4 per vertex
    std::vector<float> uv_;
    std::vector<int> indices_;
    int batches_ = 0, quads_ = 0;
};

} // namespace lb
