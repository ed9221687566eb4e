#pragma once
// The world view's engine system. After LateUpdate it tells renderers that became visible
// or hidden to the main camera (always, with or without a window), then, when a drawing
// backend exists, clears the frame and draws the world. Without one (headless) only the
// renderers whose object has a component that reacts to the callbacks are looked at: the
// callbacks reach nothing else, so skipping the rest changes nothing a game can see but
// isVisible(), which then works itself out when asked. Drawn: renderers sorted by sorting layer,
// sorting order, depth and join order, batched per texture, "Sprites/Diffuse" ones lit by
// the point lights, then the lights' glows. The UI system draws after it; Present() shows
// the frame.
//
// Bodies moved by the physics steps are drawn between their last two step poses (and the
// camera between its poses at those steps), so motion stays smooth at any refresh rate
// while game logic keeps reading the step poses.
//
// This header is for engine code (UI drawing, the presentation seam); game code uses the
// components (Camera, SpriteRenderer, ...). It names SDL types without including SDL.
#include "platform/EngineSystem.hpp"
#include "platform/Math.hpp"
#include "platform/render/WorldRect.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace lb {

class Engine;
class Renderer;
class Light;
class Camera;
class RenderBackend;
class RendererIndex;
class PoseInterpolator;
class SpriteRenderer;
class TileChunkRenderer;
class ScrollingBackground;
class ParticleSystem;
class Transform;
class GameObject;
struct Sprite;
struct Pose2D;
using SpriteRef = std::shared_ptr<const Sprite>;

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The current engine's render system, or null when none was made yet.
    static RenderSystem* Get();
    // The engine's render system, added to it on first use.
    static RenderSystem& Ensure(Engine& engine);

    // ---- Drawing backend (null headless without a screenshot) ----
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    std::unique_ptr<RenderBackend> TakeBackend();
    RenderBackend* backend() const { return backend_.get(); }
    SDL_Renderer* sdl() const;
    // The texture of a sprite's atlas, loaded on first use; null without a backend or when
    // the image cannot be read (logged once).
    SDL_Texture* TextureFor(const Sprite& sprite);
    static constexpr float kLogicalWidth = 1280, kLogicalHeight = 720;

    // ---- The drawn camera (smoothed), for world-space UI ----
    // World to logical screen pixels as drawn in the current frame; the main camera's logic
    // pose when nothing was drawn yet.
    Vector2 WorldToScreen(Vector3 world) const;
    float unitsPerPixel() const;
    // The drawn view's centre and scale (logical pixels per world unit), or the main
    // camera's logic view when nothing was drawn; false without a main camera.
    bool CurrentView(Vector2& centre, float& pixelsPerUnit) const;

    // ---- Membership (called by the components) ----
    void Add(Renderer& r);
    void Remove(Renderer& r);
    // Something about the renderer changed that its transform and fields do not show
    // (it was shown or hidden, a chunk got tiles).
    void Changed(Renderer& r);
    void Add(Light& l);
    void Remove(Light& l);
    const std::vector<Light*>& lights() const { return lights_; }
    std::size_t rendererCount() const { return renderers_.size(); }
    // Renderers on objects with a component that reacts to visibility (tests).
    std::size_t watchedCount() const { return listened_.size(); }
    // Renderer::isVisible (see there).
    bool IsVisible(const Renderer& r) const;
    // Which renderers a frame looks at (tests read how many rest).
    const RendererIndex& index() const { return *index_; }

    // ---- Engine hooks (FixedStep and Present only while a backend draws) ----
    void FixedStep(float dt) override;
    void AfterLateUpdate() override;
    void Present() override;
    void OnSceneLoaded(Scene&) override;

    // ---- Counters of the last drawn frame (tests and benchmarks) ----
    struct FrameStats {
        int itemsDrawn = 0;  // renderers that produced geometry
        int batches = 0;     // geometry calls
        int quads = 0;
    };
    const FrameStats& lastFrame() const { return stats_; }

    // Ambient light for lit sprites in this frame (from the main camera).
    Color ambient() const { return ambient_; }

private:
    // Joins the moments that only drawing needs while there is a backend, leaves them else.
    void FollowBackend();
    void UpdateVisibility(Camera* camera);
    void FollowReactors();
    void Listen(Renderer& r);
    void Unlisten(Renderer& r);
    bool SeenAtLastPass(const Renderer& r) const;
    static bool ObjectReacts(const GameObject& g);
    void Compact();
    void Draw(Camera* camera);
    SDL_Texture* MemoTexture(Renderer& r, const SpriteRef& sprite);
    Color LightAt(Vector2 world) const;
    // One quad of an image region; `world` holds the image's bottom-left, bottom-right,
    // top-right and top-left corners as drawn (mirroring moves them).
    void ImageQuad(SDL_Texture* tex, const Sprite& image, const Vector2 (&world)[4], const Color (&color)[4]);
    void DrawSprite(SpriteRenderer& sr, const Pose2D& pose);
    void DrawTiles(TileChunkRenderer& chunk, const Pose2D& pose);
    void DrawBackground(ScrollingBackground& bg, const Pose2D& pose);
    void DrawParticles(ParticleSystem& ps);
    void DrawGlows();

    std::vector<Renderer*> renderers_;
    std::unique_ptr<RendererIndex> index_;
    // Renderers a visibility pass looks at, one bit per slot of renderers_.
    std::vector<std::uint64_t> looked_;
    std::vector<Light*> lights_;
    std::vector<Renderer*> listened_;
    unsigned reactorsSeen_ = 0;
    // The last visibility pass: its view (when it had a camera), whether it looked at every
    // renderer, and the join order of the first renderer it did not know.
    WorldRect lastView_;
    bool lastHadCamera_ = false;
    bool lastPassFull_ = false;
    std::uint64_t joinedAfterLastPass_ = 1;
    std::uint64_t nextJoin_ = 1;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<PoseInterpolator> poses_;
    struct DrawList;
    std::unique_ptr<DrawList> list_;
    FrameStats stats_;
    Color ambient_;
    bool drewCamera_ = false;
    bool iterating_ = false;
    bool holes_ = false;
};

} // namespace lb
