#include "platform/render/RenderBackend.hpp"

#include "platform/Assets.hpp"
#include "platform/FrameLimiter.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/ScaledImageCache.hpp"
#include "platform/render/ScrollingBackground.hpp"
#include "platform/render/SpriteBatch.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TileChunkRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace lb {

namespace {
unsigned g_generation = 0;

// A square white texture whose alpha falls off from the centre with the given profile.
SDL_Texture* RadialTexture(SDL_Renderer* r, int size, SDL_BlendMode blend, float (*profile)(float)) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = d >= 1 ? 0.0f : profile(d);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, static_cast<Uint8>(std::lround(a * 255)));
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, blend);
    return t;
}
// The name of the software rasteriser behind an OpenGL renderer (llvmpipe, softpipe,
// swrast), or empty for a real GPU or a renderer that is not OpenGL.
std::string SoftwareRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    if (!name) return {};
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (text.find(soft) != std::string::npos) return text;
    return {};
}
} // namespace

bool RenderBackend::ParseChoice(const std::string& text, Choice& out) {
    if (text == "auto") out = Choice::Auto;
    else if (text == "software") out = Choice::Software;
    else if (text == "accelerated") out = Choice::Accelerated;
    else return false;
    return true;
}

std::unique_ptr<RenderBackend> RenderBackend::OpenWindow(int width, int height, bool vsync, std::string& error,
                                                         Choice choice) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to drivers that show nothing; a window nobody can see
    // is no window. Asking for such a driver by name (SDL_VIDEODRIVER) still gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                      SDL_strcmp(driver, "evdev") == 0);
    if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = std::string("no display: set DISPLAY, or run with --headless");
        return nullptr;
    }
    std::unique_ptr<RenderBackend> b(new RenderBackend());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const int w = width > 0 ? width : kWidth, h = height > 0 ? height : kHeight;
    auto makeWindow = [&]() {
        b->window_ = SDL_CreateWindow("Last Bar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE);
        return b->window_ != nullptr;
    };
    if (!makeWindow()) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    std::string why;
    if (choice != Choice::Software) {
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags | SDL_RENDERER_ACCELERATED);
        if (b->renderer_ && choice == Choice::Auto) {
            const std::string rasteriser = SoftwareRasteriser(b->renderer_);
            if (!rasteriser.empty()) {
                // A fresh window: the accelerated renderer may have changed how this one
                // was made.
                SDL_DestroyRenderer(b->renderer_);
                b->renderer_ = nullptr;
                SDL_DestroyWindow(b->window_);
                b->window_ = nullptr;
                if (!makeWindow()) {
                    error = std::string("no display: ") + SDL_GetError();
                    return nullptr;
                }
                why = "auto: the GL renderer is " + rasteriser;
            }
        } else if (!b->renderer_) {
            why = std::string("no accelerated renderer: ") + SDL_GetError();
        }
    } else {
        why = "asked for";
    }
    if (!b->renderer_) {
        // The software renderer draws into the window's own framebuffer, not through a GL
        // texture, which costs a full-screen upload per frame on a software rasteriser.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags | SDL_RENDERER_SOFTWARE);
    }
    if (!b->renderer_) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(b->renderer_, &info);
    const bool soft = info.flags & SDL_RENDERER_SOFTWARE;
    b->description_ = std::string(soft ? "software" : "accelerated") + " (" + (info.name ? info.name : "?");
    if (!why.empty()) b->description_ += ", " + why;
    b->description_ += ")";
    // The whole game draws in one 1280x720 view; SDL letterboxes it into the window and
    // maps mouse and touch positions back into it.
    SDL_RenderSetLogicalSize(b->renderer_, kWidth, kHeight);
    if (!b->MakeBuiltInTextures(error)) return nullptr;
    return b;
}

std::unique_ptr<RenderBackend> RenderBackend::OpenOffscreen(std::string& error) {
    std::unique_ptr<RenderBackend> b(new RenderBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
        error = std::string("cannot make the off-screen frame: ") + SDL_GetError();
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    b->description_ = "software (off-screen)";
    if (!b->renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!b->MakeBuiltInTextures(error)) return nullptr;
    return b;
}

bool RenderBackend::MakeBuiltInTextures(std::string& error) {
    generation_ = ++g_generation;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) scaled_ = std::make_unique<ScaledImageCache>(renderer_);
    IMG_Init(IMG_INIT_PNG);
    glow_ = RadialTexture(renderer_, 128, SDL_BLENDMODE_ADD, [](float d) { return (1 - d) * (1 - d); });
    dot_ = RadialTexture(renderer_, 32, SDL_BLENDMODE_BLEND, [](float d) { return std::sqrt(1 - d); });
    if (!glow_ || !dot_) {
        error = std::string("cannot make the built-in textures: ") + SDL_GetError();
        return false;
    }
    return true;
}

RenderBackend::~RenderBackend() {
    scaled_.reset(); // its textures go while the renderer exists
    for (auto& [path, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
    for (auto& [key, tex] : mirrored_)
        if (tex) SDL_DestroyTexture(tex);
    if (glow_) SDL_DestroyTexture(glow_);
    if (dot_) SDL_DestroyTexture(dot_);
    if (target_) SDL_DestroyTexture(target_);
    if (lastFrame_) SDL_FreeSurface(lastFrame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void RenderBackend::SetKeepLastFrame(bool keep) {
    keepLastFrame_ = keep;
    // With a screenshot asked for, the frame is drawn into a texture of the view so that the
    // screenshot is the view itself whatever the window size; otherwise straight into the
    // window, which saves a full-screen copy per frame.
    if (keep && window_ && !target_)
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
}

void RenderBackend::BeginFrame(float r, float g, float b) {
    if (scaled_) scaled_->EndFrame();
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(r), byte(g), byte(b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderBackend::SetFrameLimit(int fps) {
    limiter_ = fps > 0 && window_ ? std::make_unique<FrameLimiter>(fps) : nullptr;
    // A paced loop that wakes on time matters more than its share of a busy machine; where
    // the system does not allow it this does nothing.
    if (limiter_) SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
}

void RenderBackend::Present() {
    if (!window_) {
        SDL_RenderFlush(renderer_); // the surface now holds the frame
        return;
    }
    lastWaitMs_ = 0;
    if (limiter_) {
        // Drawing happens when queued commands run: run them now, then wait for the turn.
        SDL_RenderFlush(renderer_);
        const auto before = std::chrono::steady_clock::now();
        limiter_->Wait();
        lastWaitMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
    }
    if (keepLastFrame_) {
        // Reads the view texture (the current target) or, without one, the window's view,
        // which is never larger than the window's output.
        int w = kWidth, h = kHeight;
        if (!target_) SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (lastFrame_ && (lastFrame_->w != w || lastFrame_->h != h)) {
            SDL_FreeSurface(lastFrame_);
            lastFrame_ = nullptr;
        }
        if (!lastFrame_) lastFrame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (lastFrame_)
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_->pixels, lastFrame_->pitch);
    }
    if (target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

bool RenderBackend::SaveLastFrame(const std::string& path, std::string& error) {
    SDL_Surface* frame = window_ ? lastFrame_ : surface_;
    if (!window_) SDL_RenderFlush(renderer_);
    if (!frame) {
        error = "no frame was drawn";
        return false;
    }
    if (IMG_SavePNG(frame, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

void RenderBackend::ToggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

SDL_Texture* RenderBackend::TextureFor(const Sprite& sprite) { return TextureForImage(sprite.imagePath); }

SDL_Texture* RenderBackend::TextureForImage(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    SDL_Texture* t = IMG_LoadTexture(renderer_, path.c_str());
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else Log::Line("Sprite image not readable: " + path + ": " + IMG_GetError());
    textures_.emplace(path, t);
    return t;
}

void RenderBackend::PrepareTextures(const Scene& scene) {
    for (const std::string& image : Resources::SheetImages()) TextureForImage(image);
    if (!software_) return;
    // The sheets the level's world sprites can show: the sprites they show now and every
    // sprite an animation switches them to, on the scene's objects and on the copies kept
    // to be spawned (shots and enemies appear in play).
    std::vector<std::string> sheets;
    auto add = [&sheets](const SpriteRef& sprite) {
        if (!sprite || sprite->imagePath.empty()) return;
        if (std::find(sheets.begin(), sheets.end(), sprite->imagePath) == sheets.end())
            sheets.push_back(sprite->imagePath);
    };
    auto animated = [&add](const Animator& a) {
        if (!a.controller()) return;
        for (const AnimClip& clip : a.controller()->clips)
            for (const AnimTrack& track : clip.tracks)
                if (track.property == AnimProperty::Sprite)
                    for (const AnimKey& key : track.keys) add(key.sprite);
    };
    for (const SpriteRenderer* r : scene.FindComponents<SpriteRenderer>(true)) add(r->sprite);
    for (const Animator* a : scene.FindComponents<Animator>(true)) animated(*a);
    for (const GameObject* g : scene.KeptObjects()) {
        for (const SpriteRenderer* r : g->GetComponents<SpriteRenderer>()) add(r->sprite);
        for (const Animator* a : g->GetComponents<Animator>()) animated(*a);
    }
    // Any of them may be drawn turned round (a character facing the other way), upside
    // down, or both (a half turn: an antenna spinning, an arm swung over the head, an item
    // placed upside down), each from a mirrored atlas of its own.
    for (const std::string& sheet : sheets) {
        scaled_->PrepareSource(TextureForImage(sheet));
        MirroredImage(sheet, true, false);
        MirroredImage(sheet, false, true);
        MirroredImage(sheet, true, true);
    }
    for (const ScrollingBackground* b : scene.FindComponents<ScrollingBackground>(true))
        if (b->sprite && !b->sprite->imagePath.empty()) scaled_->PrepareSource(TextureForImage(b->sprite->imagePath));
    // Tiles and particles are drawn upright: only the copy their scaled images come from.
    std::vector<std::string> upright;
    auto addUpright = [&](const SpriteRef& sprite) {
        if (!sprite || sprite->imagePath.empty()) return;
        if (std::find(sheets.begin(), sheets.end(), sprite->imagePath) != sheets.end()) return;
        if (std::find(upright.begin(), upright.end(), sprite->imagePath) == upright.end())
            upright.push_back(sprite->imagePath);
    };
    for (const TileChunkRenderer* t : scene.FindComponents<TileChunkRenderer>(true))
        for (const TileChunkRenderer::Tile& tile : t->tiles()) addUpright(tile.sprite);
    for (const ParticleSystem* p : scene.FindComponents<ParticleSystem>(true)) addUpright(p->sprite);
    for (const GameObject* g : scene.KeptObjects())
        for (const ParticleSystem* p : g->GetComponentsInChildren<ParticleSystem>(true)) addUpright(p->sprite);
    for (const std::string& sheet : upright) scaled_->PrepareSource(TextureForImage(sheet));
    scaled_->PrepareSource(glow_); // lights and particles
    scaled_->PrepareSource(dot_);
    PreparePages(scene);
}

void RenderBackend::PreparePages(const Scene& scene) {
    // The pages the level's glows and particles are kept on at their drawn size, one per
    // pixel format and way of copying, made now rather than when the first of them shows
    // (often far into the level, or a spawned one). A glow is copied by its light's colour;
    // its opacity follows an intensity that scripts drive, so it may be copied with and
    // without fading. A particle is copied by its blend and the colours it passes through.
    std::vector<const Light*> lights;
    std::vector<const ParticleSystem*> particles;
    for (const Light* l : scene.FindComponents<Light>(true)) lights.push_back(l);
    for (const ParticleSystem* p : scene.FindComponents<ParticleSystem>(true)) particles.push_back(p);
    for (const GameObject* g : scene.KeptObjects()) {
        for (const Light* l : g->GetComponentsInChildren<Light>(true)) lights.push_back(l);
        for (const ParticleSystem* p : g->GetComponentsInChildren<ParticleSystem>(true)) particles.push_back(p);
    }
    // Copied into the frame's target, as the frames will.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    for (const Light* l : lights) {
        if (!(l->glow > 0)) continue;
        Color c = l->GlowColor();
        for (float a : {1.0f, 0.5f}) {
            c.a = a;
            scaled_->PreparePage(glow_, SpriteBatch::CopyKind(glow_, Blend::Additive, c));
        }
    }
    constexpr int kSamples = 32; // over a particle's life
    for (const ParticleSystem* ps : particles) {
        SDL_Texture* tex = ps->sprite ? (ps->sprite->imagePath.empty() ? nullptr : TextureForImage(ps->sprite->imagePath))
                                      : dot_;
        if (!tex) continue;
        const Blend blend = ps->additive ? Blend::Additive : Blend::Alpha;
        for (int i = 0; i <= kSamples; ++i) {
            ParticleSystem::Particle p;
            p.lifetime = 1;
            p.age = static_cast<float>(i) / kSamples;
            const Color c = ps->ColorAt(p);
            if (c.a > 0) scaled_->PreparePage(tex, SpriteBatch::CopyKind(tex, blend, c));
        }
    }
    if (target_) SDL_SetRenderTarget(renderer_, previous);
}

} // namespace lb

namespace lb {

SDL_Texture* RenderBackend::MirroredTextureFor(const Sprite& sprite, bool flipX, bool flipY) {
    return MirroredImage(sprite.imagePath, flipX, flipY);
}

SDL_Texture* RenderBackend::MirroredImage(const std::string& path, bool flipX, bool flipY) {
    if (!flipX && !flipY) return nullptr;
    SDL_Texture* plain = TextureForImage(path);
    if (!plain) return nullptr;
    const std::pair<SDL_Texture*, int> key{plain, (flipX ? 1 : 0) | (flipY ? 2 : 0)};
    if (auto it = mirrored_.find(key); it != mirrored_.end()) return it->second;
    SDL_Texture* made = nullptr;
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        // Same pixel format as the plain texture, so an opaque image stays opaque.
        Uint32 format = 0;
        SDL_QueryTexture(plain, &format, nullptr, nullptr, nullptr);
        if (SDL_BYTESPERPIXEL(format) != 4) format = SDL_PIXELFORMAT_ARGB8888;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, format, 0);
        SDL_FreeSurface(loaded);
        if (s && SDL_LockSurface(s) == 0) {
            auto px = [s](int x, int y) -> Uint32& {
                return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
            };
            if (flipX)
                for (int y = 0; y < s->h; ++y)
                    for (int x = 0; x < s->w / 2; ++x) std::swap(px(x, y), px(s->w - 1 - x, y));
            if (flipY)
                for (int y = 0; y < s->h / 2; ++y)
                    for (int x = 0; x < s->w; ++x) std::swap(px(x, y), px(x, s->h - 1 - y));
            SDL_UnlockSurface(s);
            made = SDL_CreateTextureFromSurface(renderer_, s);
        }
        if (s) SDL_FreeSurface(s);
    }
    if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    mirrored_.emplace(key, made);
    return made;
}

} // namespace lb
