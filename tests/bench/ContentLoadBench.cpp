// Loading a map of N isolated solid tiles (each its own collider on the layer's object): the
// time per tile must stay flat as N grows, the mark of linear loading. Compare the
// "per_tile" counter of /2000 with /16000 in the same run.
#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneManager.hpp"
#include "platform/content/ContentLoader.hpp"
#include "platform/physics/RegisterPhysicsComponents.hpp"
#include "platform/render/RegisterRenderComponents.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Every other cell of every other row: no two tiles merge into one box.
std::string IsolatedTilesMap(int tiles) {
    const int side = 2 * static_cast<int>(std::ceil(std::sqrt(tiles))) + 1;
    std::string data;
    int placed = 0;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const bool tile = r % 2 == 0 && c % 2 == 0 && placed < tiles;
            placed += tile;
            data += tile ? "1" : "0";
            if (r != side - 1 || c != side - 1) data += ',';
        }
    const std::string s = std::to_string(side);
    return R"(<map orientation="orthogonal" width=")" + s + R"(" height=")" + s +
           R"(" tilewidth="16" tileheight="16"><tileset firstgid="1" name="Plain" tilewidth="16" tileheight="16" tilecount="4"/><layer id="1" name="Suelo" width=")" +
           s + R"(" height=")" + s + R"("><data encoding="csv">)" + data + "</data></layer></map>";
}

void BM_LoadIsolatedTiles(benchmark::State& state) {
    lb::Engine engine;
    lb::RegisterPhysicsComponents();
    lb::RegisterRenderComponents();
    const int tiles = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path() /
                      ("lastbar-bench-tiles-" + std::to_string(::getpid()) + "-" + std::to_string(tiles) + ".tmx");
    std::ofstream(path) << IsolatedTilesMap(tiles);
    engine.scenes().SetLoader(&lb::LoadSceneFile);
    for (auto _ : state) {
        // Loaded and woken, so every collider joins the physics world, then one frame with
        // a physics step (a scene torn down before its first step is slow in Box2D itself).
        std::string error;
        if (!engine.scenes().LoadFileNow(path.string(), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine.Frame(0.02f);
    }
    state.counters["per_tile"] = benchmark::Counter(static_cast<double>(tiles) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadIsolatedTiles)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
