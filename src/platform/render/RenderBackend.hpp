#pragma once
// The SDL side of the world view: a window with a renderer (the 1280x720 logical view
// letterboxed into any window size), or a software renderer drawing into a 1280x720
// surface for headless screenshots. Owns the textures loaded for sprites. Engine code only.
#include <memory>
#include <string>
#include <map>
#include <unordered_map>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace lb {

struct Sprite;
class Scene;
class ScaledImageCache;
class FrameLimiter;

class RenderBackend {
public:
    static constexpr int kWidth = 1280, kHeight = 720;

    // Which renderer draws into a window. Auto takes the accelerated one only when the
    // machine has a real GPU: a software GL rasteriser behind it is slower than SDL's own
    // software renderer over a plain framebuffer.
    enum class Choice { Auto, Software, Accelerated };
    // "auto", "software" or "accelerated"; false for anything else.
    static bool ParseChoice(const std::string& text, Choice& out);

    // A resizable window of the given size. Null with a one-line reason when no display
    // can be opened.
    static std::unique_ptr<RenderBackend> OpenWindow(int width, int height, bool vsync, std::string& error,
                                                     Choice choice = Choice::Auto);
    // What drew the window and why, e.g. "software (auto: the GL renderer is llvmpipe)".
    const std::string& description() const { return description_; }
    // A software renderer over an off-screen surface; needs no display.
    static std::unique_ptr<RenderBackend> OpenOffscreen(std::string& error);
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool windowed() const { return window_ != nullptr; }
    // Changes whenever a backend is made: textures remembered elsewhere belong to one.
    unsigned generation() const { return generation_; }

    // Starts a frame: every drawing of this frame lands in the 1280x720 view.
    void BeginFrame(float r, float g, float b);
    // Shows the frame (windowed); keeps a copy for the screenshot when one was asked for.
    void Present();
    void SetKeepLastFrame(bool keep);
    // A window shows at most this many frames per second (0: no limit). The frame is drawn
    // first and shown when its turn comes, so shown frames keep an even pace even when
    // the cost of drawing them varies.
    void SetFrameLimit(int fps);
    double lastWaitMs() const { return lastWaitMs_; }
    // Writes the last drawn frame as PNG; false with the reason.
    bool SaveLastFrame(const std::string& path, std::string& error);

    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // The atlas texture of a sprite, loaded once per image; null when it cannot be read
    // (logged once per image).
    SDL_Texture* TextureFor(const Sprite& sprite);
    // The same atlas mirrored left-right and/or upside down, made once per image and flips:
    // a software renderer copies a mirrored rectangle through a temporary image every
    // time, so mirrored sprites are drawn as plain rectangles cut from this one instead.
    // Null when the image cannot be read or neither flip is asked for.
    SDL_Texture* MirroredTextureFor(const Sprite& sprite, bool flipX, bool flipY);
    // Loads, while a scene is being loaded rather than in the frame that first draws them,
    // the atlas of every sprite sheet loaded so far and, for the software renderer, for
    // every sheet the scene's sprites can show (theirs, those of the copies kept to be
    // spawned, and those their animations switch to) the three mirrored atlases (turned
    // round, upside down, half turned) and the copy its scaled images are made from.
    void PrepareTextures(const Scene& scene);
    // Atlases loaded and mirrored atlases made so far (tests).
    std::size_t images() const { return textures_.size() + mirrored_.size(); }
    // SDL's software renderer (no GPU path).
    bool software() const { return software_; }
    // Images kept at their drawn size; only the software renderer has one.
    ScaledImageCache* scaledImages() const { return scaled_.get(); }
    // A white radial glow (additive) and a soft white dot (alpha blended), made in code.
    SDL_Texture* glowTexture() const { return glow_; }
    SDL_Texture* dotTexture() const { return dot_; }

private:
    RenderBackend() = default;
    bool MakeBuiltInTextures(std::string& error);
    SDL_Texture* TextureForImage(const std::string& path);
    SDL_Texture* MirroredImage(const std::string& path, bool flipX, bool flipY);
    void PreparePages(const Scene& scene);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;   // off-screen target
    SDL_Texture* target_ = nullptr;    // windowed with a screenshot: the view, copied to the window
    SDL_Surface* lastFrame_ = nullptr; // windowed: read back when a screenshot is wanted
    SDL_Texture* glow_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    std::unordered_map<std::string, SDL_Texture*> textures_;
    std::map<std::pair<SDL_Texture*, int>, SDL_Texture*> mirrored_; // by plain texture and flips
    unsigned generation_ = 0;
    bool keepLastFrame_ = false;
    bool fullscreen_ = false;
    bool software_ = false;
    std::string description_;
    std::unique_ptr<ScaledImageCache> scaled_;
    std::unique_ptr<FrameLimiter> limiter_;
    double lastWaitMs_ = 0;
};

} // namespace lb
