// The benchmark binary's entry point. Runs the benchmarks with the standard flags and, at the
// end, prints on stderr the ratio of each benchmark to its baseline measured in the same run
// (BM_X/N against BM_XBaseline/N or the pairs listed below), so stdout stays valid JSON with
// --benchmark_format=json.
#include "LevelBench.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Benchmark name prefix -> the baseline it is compared with.
const std::pair<const char*, const char*> kPairs[] = {{"BM_GameFrame/", "BM_Box2DBaseline/"},
                                                      {"BM_LevelFrame/", "BM_LevelFrameBaseline/"},
                                                      {"BM_LevelFrame/", "BM_LevelPhysicsReplay/"},
                                                      {"BM_LevelDraw/", "BM_LevelDrawBaseline/"},
                                                      {"BM_Render/", "BM_RenderBaseline/"},
                                                      {"BM_PatrolFrame/", "BM_PatrolBaseline/"},
                                                      {"BM_OneWayGirders/", "BM_SolidGirders/"}};

class RatioReporter final : public benchmark::BenchmarkReporter {
public:
    explicit RatioReporter(std::unique_ptr<benchmark::BenchmarkReporter> inner) : inner_(std::move(inner)) {}
    bool ReportContext(const Context& c) override { return inner_->ReportContext(c); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Plain runs, or the mean of repetitions.
            if (r.run_type == Run::RT_Iteration && r.repetitions > 1) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            std::string name = r.run_name.str();
            // A baseline timed by hand pairs by its plain name.
            const std::string manual = "/manual_time";
            if (name.size() > manual.size() && name.compare(name.size() - manual.size(), manual.size(), manual) == 0)
                name.resize(name.size() - manual.size());
            times_[name] = r.GetAdjustedRealTime();
            auto same = r.counters.find("frame_over_physics");
            if (same != r.counters.end()) sameFrames_[name] = same->second.value;
        }
        inner_->ReportRuns(runs);
    }
    void Finalize() override {
        inner_->Finalize();
        for (const auto& [game, base] : kPairs) {
            for (const auto& [name, t] : times_) {
                if (name.rfind(game, 0) != 0) continue;
                const std::string arg = name.substr(std::strlen(game));
                auto it = times_.find(base + arg);
                if (it == times_.end() || it->second <= 0) continue;
                std::fprintf(stderr, "ratio %s / %s = %.3f\n", name.c_str(), it->first.c_str(),
                             t / it->second);
            }
        }
        // A baseline that also timed its frames whole gives the ratio of the same frames.
        for (const auto& [name, ratio] : sameFrames_)
            std::fprintf(stderr, "ratio of the same frames %s: frame / physics = %.3f\n", name.c_str(), ratio);
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
    std::map<std::string, double> times_;
    std::map<std::string, double> sameFrames_;
};

} // namespace

int main(int argc, char** argv) {
    std::string format = "console";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_format=", 19) == 0) format = argv[i] + 19;
    lb::bench::RegisterLevelBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::unique_ptr<benchmark::BenchmarkReporter> inner;
    if (format == "json")
        inner = std::make_unique<benchmark::JSONReporter>();
    else
        inner = std::make_unique<benchmark::ConsoleReporter>();
    RatioReporter reporter(std::move(inner));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
