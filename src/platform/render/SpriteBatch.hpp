#pragma once
// Collects textured quads and hands them to SDL_RenderGeometry, one call per run of quads
// that share a texture and a blend mode (the caller feeds them in drawing order).
#include "platform/Math.hpp"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lb {

enum class Blend { Alpha, Additive };

class SpriteBatch {
public:
    struct Vertex {
        Vector2 screen; // logical pixels
        Vector2 uv;     // 0..1 of the texture
        Color color;
    };

    // Starts a frame of drawing into a view of the given size (logical pixels).
    void Begin(SDL_Renderer* renderer, float width = 1280, float height = 720);
    // Vertices in order around the quad; the part outside the view is cut off.
    void Quad(SDL_Texture* texture, Blend blend, const Vertex (&v)[4]);
    void Flush();

    int batches() const { return batches_; }
    int quads() const { return quads_; }

private:
    void Push(const Vertex& v);
    SDL_Renderer* renderer_ = nullptr;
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
