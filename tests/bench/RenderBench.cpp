// The world view's cost: BM_Render/N draws N sprites through the whole path (an engine
// frame: visibility, sorting, batching, SDL_RenderGeometry on the software renderer of a
// 1280x720 surface, as headless screenshots do); BM_RenderBaseline/N hands the same quads
// of the same texture to the same kind of renderer in one raw SDL_RenderGeometry call.
#include "AllocationCounter.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// A 32x32 sprite at 100 pixels per unit is 0.32 units: 32 logical pixels on screen.
constexpr int kSpritePixels = 32;
constexpr float kOrthoSize = 3.6f; // 100 logical pixels per world unit

// A 64x64 atlas holding one 32x32 sprite with some alpha, written once per run.
const std::string& AssetDir() {
    static const std::string dir = [] {
        const auto root = std::filesystem::temp_directory_path() / ("lastbar-renderbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "resources" / "Bench");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        SDL_Rect body{0, 0, 32, 32}, core{8, 8, 16, 16};
        SDL_FillRect(s, &body, SDL_MapRGBA(s->format, 200, 120, 40, 160));
        SDL_FillRect(s, &core, SDL_MapRGBA(s->format, 250, 220, 90, 255));
        IMG_SavePNG(s, (root / "resources" / "Bench" / "Sheet.png").c_str());
        SDL_FreeSurface(s);
        std::FILE* f = std::fopen((root / "resources" / "Bench" / "Sheet.json").c_str(), "w");
        std::fputs(R"({"pixelsPerUnit": 100, "sprites": [{"name": "s", "x": 0, "y": 0, "w": 32, "h": 32}]})", f);
        std::fclose(f);
        return root.string();
    }();
    return dir;
}

struct Placement {
    float x, y; // world units, inside the view
    int order;
};

std::vector<Placement> Placements(int n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-6.2f, 6.2f), y(-3.4f, 3.4f);
    std::uniform_int_distribution<int> order(-5, 5);
    std::vector<Placement> out;
    for (int i = 0; i < n; ++i) out.push_back({x(rng), y(rng), order(rng)});
    return out;
}

void BM_Render(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    lb::Engine engine;
    engine.app().SetAssetDir(AssetDir());
    lb::Resources::ClearCache();
    lb::Scene& scene = engine.scenes().NewEmptyScene("Bench");
    lb::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<lb::Camera>()->orthographicSize = kOrthoSize;
    const lb::SpriteRef sprite = lb::Resources::LoadSprite("Bench/Sheet:s");
    for (const Placement& p : Placements(n)) {
        lb::GameObject* g = scene.CreateObject("Sprite");
        g->transform().SetPosition({p.x, p.y, 0});
        auto* sr = g->AddComponent<lb::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = p.order;
    }
    std::string error;
    auto backend = lb::RenderBackend::OpenOffscreen(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    lb::RenderSystem& world = lb::RenderSystem::Ensure(engine);
    world.SetBackend(std::move(backend));
    for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.0f); // textures loaded, caches warm

    std::uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = lb::bench::AllocationCount();
        engine.Frame(1 / 60.0f); // Present() flushes the software renderer
        allocs += lb::bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["quads"] = world.lastFrame().quads;
    state.counters["batches"] = world.lastFrame().batches;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    world.TakeBackend().reset();
}

void BM_RenderBaseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* tex = IMG_LoadTexture(r, (AssetDir() + "/resources/Bench/Sheet.png").c_str());
    if (!tex) {
        state.SkipWithError("cannot load the bench sheet");
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    const float half = kSpritePixels / 2.0f, u1 = 32.0f / 64, v1 = 32.0f / 64;
    for (const Placement& p : Placements(n)) {
        const float cx = 640 + p.x * 100, cy = 360 - p.y * 100;
        const int base = static_cast<int>(v.size());
        const SDL_Color white{255, 255, 255, 255};
        v.push_back({{cx - half, cy + half}, white, {0, v1}});
        v.push_back({{cx + half, cy + half}, white, {u1, v1}});
        v.push_back({{cx + half, cy - half}, white, {u1, 0}});
        v.push_back({{cx - half, cy - half}, white, {0, 0}});
        // Split along the diagonal that lets the software renderer copy each upright quad
        // as a scaled rectangle, its fastest way and the one the world view takes too.
        for (int i : {0, 1, 3, 1, 2, 3}) idx.push_back(base + i);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

} // namespace

BENCHMARK(BM_Render)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBaseline)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
