// The shipped levels as they are played: the hero running each level's solution script.
//   BM_LevelFrame/<level>          a headless frame (no drawing, as tests and bots run);
//   BM_LevelFrameBaseline/<level>  the physics of those frames alone: the time the same run
//                                  of the level spends inside the physics world's steps and
//                                  the game's queries, measured as it plays;
//   BM_LevelPhysicsReplay/<level>  the queries the frames made, recorded and replayed with the
//                                  same fixed steps in the level's world, which nothing drives
//                                  (the hero stands, enemies idle, nothing is spawned): a
//                                  lower bound, kept for comparison with earlier figures;
//   BM_LevelDraw/<level>           a drawn frame: off-screen software renderer at 1280x720;
//   BM_LevelDrawBaseline/<level>   the quads that frame drew, in one raw SDL_RenderGeometry
//                                  call per texture run, into the same kind of renderer.
// Frames run from a couple of seconds in until the level ends; the level is then loaded
// again outside the timing. Allocations are counted per frame (malloc included), over all
// timed frames and over those of the runs after the first.
#include "AllocationCounter.hpp"
#include "LevelBench.hpp"

#include "app/RegisterAllComponents.hpp"
#include "level/LevelManager.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/PhysicsWorld.hpp"
#include "platform/Presentation.hpp"
#include "platform/Scene.hpp"
#include "platform/StateReport.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/content/InputReplay.hpp"
#include "platform/content/InputScript.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/physics/PhysicsTiming.hpp"
#include "platform/render/RenderBackend.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteBatch.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using namespace lb;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmup = 120;          // the level settles, caches fill
constexpr std::uint64_t kMaxFrames = 20000;

class LevelSession {
public:
    explicit LevelSession(bool drawn) {
        StateReport::Reset();
        RegisterAllComponents();
        dataDir_ = std::filesystem::temp_directory_path() / ("lastbar-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        engine.app().SetHeadless(true);
        engine.app().SetDataDir(dataDir_.string());
        engine.app().SetLanguage("es");
        PresentationOptions options;
        options.headless = true;
        std::string error;
        ok_ = InstallPresentation(engine, options, error) && InstallContentLoader(engine, &error);
        if (ok_ && drawn) {
            auto backend = RenderBackend::OpenOffscreen(error);
            ok_ = backend != nullptr;
            if (ok_) RenderSystem::Ensure(engine).SetBackend(std::move(backend));
        }
        error_ = error;
    }
    ~LevelSession() {
        std::string error;
        ShutdownPresentation(engine, error);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    bool Start(int index) {
        std::string error;
        if (!ok_ || !engine.scenes().LoadNow(index, error)) {
            error_ = error;
            return false;
        }
        name_ = engine.scenes().activeScene().name();
        frame_ = 0;
        replay_.reset();
        const std::string script = engine.app().AssetPath("replays/" + name_ + ".solution");
        std::error_code ec;
        if (std::filesystem::exists(script, ec)) {
            try {
                replay_.emplace(InputScript::Load(script));
            } catch (const std::exception& e) {
                error_ = e.what();
                return false;
            }
        }
        if (GameObject* g = engine.scenes().activeScene().Find("LevelManager")) level_ = g->GetComponent<LevelManager>();
        return true;
    }
    void Frame() {
        if (replay_) replay_->Feed(engine.input(), frame_);
        engine.Frame(kFrame);
        ++frame_;
    }
    // The level is over (finished, or left) or ran long enough.
    bool Over() {
        if (frame_ >= kMaxFrames) return true;
        if (!engine.scenes().hasActiveScene() || engine.scenes().activeScene().name() != name_) return true;
        return level_ && level_->nivelFinalizado;
    }
    // Back to the level's start, warmed up; false when it cannot be loaded.
    bool Restart(int index) {
        if (!Start(index)) return false;
        for (int i = 0; i < kWarmup && !Over(); ++i) Frame();
        return !Over();
    }

    Engine engine;
    const std::string& error() const { return error_; }

private:
    std::filesystem::path dataDir_;
    std::optional<InputReplay> replay_;
    LevelManager* level_ = nullptr;
    std::string name_, error_;
    std::uint64_t frame_ = 0;
    bool ok_ = false;
};

// Runs frames of the level in the timed loop, reloading it (untimed) when it ends.
template <class PerFrame> void RunLevel(benchmark::State& state, LevelSession& s, int index, PerFrame&& perFrame) {
    if (!s.Restart(index)) {
        state.SkipWithError(("cannot run the level: " + s.error()).c_str());
        return;
    }
    std::uint64_t allocs = 0, frames = 0, allocating = 0;
    // The same for the runs after the level's first: the first run in a process learns how
    // many copies of each spawned object a level needs (later runs warm them at load), so
    // what these still make is what every play of the level makes.
    std::uint64_t laterAllocs = 0, laterFrames = 0, laterAllocating = 0;
    bool later = false;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        bench::WatchAllocations(true);
        perFrame();
        bench::WatchAllocations(false);
        const std::uint64_t made = bench::AllocationCount() - before;
        allocs += made;
        allocating += made > 0;
        ++frames;
        if (later) {
            laterAllocs += made;
            laterAllocating += made > 0;
            ++laterFrames;
        }
        if (s.Over()) {
            state.PauseTiming();
            const bool again = s.Restart(index);
            state.ResumeTiming();
            later = true;
            if (!again) {
                state.SkipWithError("the level cannot be restarted");
                break;
            }
        }
    }
    const auto per = [](std::uint64_t part, std::uint64_t whole) {
        return whole ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    // Frames that allocate at all are those where something happens (a text changes, a
    // routine starts, a pointer event): the share tells steady frames from eventful ones.
    state.counters["allocs_per_frame"] = per(allocs, frames);
    state.counters["allocating_frames"] = per(allocating, frames);
    // Absent when the timed frames never got past the first run.
    if (laterFrames > 0) {
        state.counters["later_runs_allocs_per_frame"] = per(laterAllocs, laterFrames);
        state.counters["later_runs_allocating_frames"] = per(laterAllocating, laterFrames);
        state.counters["later_runs_frames"] = static_cast<double>(laterFrames);
    }
}

// What one measured region adds to the time of the code around it: its two clock reads and
// its bookkeeping, all of which an enclosing clock sees. The least of seven means, as for the
// clock's own cost.
double EnclosedRegionNanoseconds() {
    PhysicsTiming::Totals scratch;
    PhysicsTiming::Measure(&scratch);
    double best = 0;
    for (int batch = 0; batch < 7; ++batch) {
        constexpr int kRegions = 20000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRegions; ++i) {
            PhysicsTiming::Scope region;
            benchmark::ClobberMemory();
        }
        const double mean =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRegions;
        best = batch == 0 ? mean : std::min(best, mean);
    }
    PhysicsTiming::Measure(nullptr);
    return best;
}

void BM_LevelFrame(benchmark::State& state, int index) {
    LevelSession s(false);
    RunLevel(state, s, index, [&] { s.Frame(); });
    state.counters["real_time_x"] = benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
}

// The physics of the same frames, as the level plays: each frame's time inside the physics
// world's fixed steps (contact callbacks into game code left out) and the game's queries,
// less what the clock itself adds to each measured region. The world is the one the game
// drives, so the bodies are awake and placed as in play, spawned objects included.
//
// The same frames are timed whole as well, less what the measured regions add to them, so
// `frame_over_physics` compares a frame with its own physics: two benchmarks run minutes
// apart on a shared machine see different loads, the two halves of one frame the same.
void BM_LevelFrameBaseline(benchmark::State& state, int index) {
    LevelSession s(false);
    const double clockNs = PhysicsTiming::EmptyRegionNanoseconds();
    const double regionCostNs = EnclosedRegionNanoseconds();
    PhysicsTiming::Totals totals;
    PhysicsTiming::Measure(&totals);
    double physicsSeconds = 0, frameSeconds = 0;
    std::uint64_t regions = 0;
    RunLevel(state, s, index, [&] {
        const PhysicsTiming::Totals before = totals;
        const auto start = std::chrono::steady_clock::now();
        s.Frame();
        const double wholeNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        const auto made = static_cast<double>(totals.regions - before.regions);
        const double ns = static_cast<double>(totals.nanoseconds - before.nanoseconds) - clockNs * made;
        const double seconds = ns > 0 ? ns * 1e-9 : 0.0;
        physicsSeconds += seconds;
        const double frameNs = wholeNs - clockNs - regionCostNs * made;
        frameSeconds += frameNs > 0 ? frameNs * 1e-9 : 0.0;
        regions += totals.regions - before.regions;
        state.SetIterationTime(seconds);
    });
    PhysicsTiming::Measure(nullptr);
    const auto n = static_cast<double>(state.iterations());
    state.counters["regions_per_frame"] = n > 0 ? static_cast<double>(regions) / n : 0;
    state.counters["clock_ns"] = clockNs;
    state.counters["region_cost_ns"] = regionCostNs;
    state.counters["frame_us"] = n > 0 ? frameSeconds * 1e6 / n : 0;
    state.counters["frame_over_physics"] = physicsSeconds > 0 ? frameSeconds / physicsSeconds : 0;
}

// The physics of the same frames replayed apart: each frame's fixed steps through the
// engine's physics world and the queries the game made in it. Recorded from one pass of the
// level first, so nothing else of the game runs while timed; but nothing drives the world
// while replayed, so its bodies rest where the level starts.
void BM_LevelPhysicsReplay(benchmark::State& state, int index) {
    LevelSession s(false);
    if (!s.Restart(index)) {
        state.SkipWithError(("cannot run the level: " + s.error()).c_str());
        return;
    }
    struct Recorded {
        int steps;
        std::size_t first, count; // into queries
    };
    std::vector<Recorded> frames;
    std::vector<Physics2D::Query> queries;
    Physics2D::RecordQueries(&queries);
    while (!s.Over() && frames.size() < 3000) {
        const double fixedBefore = s.engine.time().fixedTime();
        const std::size_t first = queries.size();
        s.Frame();
        const int steps =
            static_cast<int>((s.engine.time().fixedTime() - fixedBefore) / s.engine.time().fixedDeltaTime() + 0.5);
        frames.push_back({steps, first, queries.size() - first});
    }
    Physics2D::RecordQueries(nullptr);
    if (frames.empty()) {
        state.SkipWithError("the level ended at once");
        return;
    }
    s.Restart(index);
    PhysicsWorld& physics = s.engine.physics();
    const float dt = s.engine.time().fixedDeltaTime();
    std::size_t i = 0;
    std::uint64_t allocs = 0, n = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        const Recorded& f = frames[i];
        for (int k = 0; k < f.steps; ++k) physics.FixedStep(dt);
        for (std::size_t q = f.first; q < f.first + f.count; ++q) Physics2D::Replay(queries[q]);
        allocs += bench::AllocationCount() - before;
        ++n;
        if (++i == frames.size()) i = 0;
    }
    state.counters["allocs_per_frame"] = n ? static_cast<double>(allocs) / static_cast<double>(n) : 0;
    state.counters["queries_per_frame"] = static_cast<double>(queries.size()) / static_cast<double>(frames.size());
}

void BM_LevelDraw(benchmark::State& state, int index) {
    LevelSession s(true);
    RunLevel(state, s, index, [&] { s.Frame(); });
    if (RenderSystem* w = RenderSystem::Get()) {
        state.counters["quads"] = w->lastFrame().quads;
        state.counters["batches"] = w->lastFrame().batches;
    }
}

// The quads of one drawn frame of the level, captured from the world view's batch, handed
// to a fresh software renderer of the same size in one SDL_RenderGeometry call per run of
// one texture and blend mode: what SDL itself costs for exactly that picture.
void BM_LevelDrawBaseline(benchmark::State& state, int index) {
    LevelSession s(true);
    if (!s.Restart(index)) {
        state.SkipWithError(("cannot run the level: " + s.error()).c_str());
        return;
    }
    std::vector<SpriteBatch::CapturedRun> runs;
    SpriteBatch::Capture(&runs);
    s.Frame();
    SpriteBatch::Capture(nullptr);
    SDL_Renderer* r = RenderSystem::Ensure(s.engine).sdl();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 48, 77, 120, 255);
        SDL_RenderClear(r);
        for (const SpriteBatch::CapturedRun& run : runs) {
            SDL_SetTextureBlendMode(run.texture, static_cast<SDL_BlendMode>(run.mode));
            SDL_RenderGeometryRaw(r, run.texture, run.xy.data(), 2 * sizeof(float),
                                  reinterpret_cast<const SDL_Color*>(run.rgba.data()), 4, run.uv.data(),
                                  2 * sizeof(float), static_cast<int>(run.xy.size() / 2), run.indices.data(),
                                  static_cast<int>(run.indices.size()), sizeof(int));
        }
        SDL_RenderFlush(r);
    }
    std::size_t quads = 0;
    for (const auto& run : runs) quads += run.indices.size() / 6;
    state.counters["quads"] = static_cast<double>(quads);
}

} // namespace

namespace lb::bench {

void RegisterLevelBenchmarks() {
    // The levels of the build list: every scene but the menu (first) and the tutorial (last).
    Engine probe;
    probe.app().SetHeadless(true);
    std::string error;
    if (!InstallContentLoader(probe, &error)) return;
    const int count = probe.scenes().sceneCountInBuildSettings();
    // LASTBAR_BENCH_FRAMES=N times exactly N frames of each level: allocation counts of two
    // builds then cover the same frames whatever their speed.
    const char* fixed = std::getenv("LASTBAR_BENCH_FRAMES");
    const long frames = fixed ? std::atol(fixed) : 0;
    auto timed = [frames](benchmark::internal::Benchmark* b) {
        if (frames > 0) b->Iterations(frames);
    };
    for (int i = 1; i + 1 < count; ++i) {
        const std::string name = std::filesystem::path(probe.scenes().ScenePathByBuildIndex(i)).stem().string();
        timed(benchmark::RegisterBenchmark(("BM_LevelFrame/" + name).c_str(), BM_LevelFrame, i)
                  ->Unit(benchmark::kMicrosecond));
        benchmark::RegisterBenchmark(("BM_LevelFrameBaseline/" + name).c_str(), BM_LevelFrameBaseline, i)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_LevelPhysicsReplay/" + name).c_str(), BM_LevelPhysicsReplay, i)
            ->Unit(benchmark::kMicrosecond);
        timed(benchmark::RegisterBenchmark(("BM_LevelDraw/" + name).c_str(), BM_LevelDraw, i)
                  ->Unit(benchmark::kMillisecond));
        benchmark::RegisterBenchmark(("BM_LevelDrawBaseline/" + name).c_str(), BM_LevelDrawBaseline, i)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace lb::bench
