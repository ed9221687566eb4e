#pragma once
// Time spent inside the physics world while a level plays: its fixed steps (without the
// contact callbacks into game code) and every query game code makes. Benchmarks compare a
// frame with the physics of that same frame, in the same run, on the same world state.
// Off (one pointer test per step and query) unless a benchmark asks for it.
#include <chrono>
#include <cstdint>

namespace lb {

class PhysicsTiming {
public:
    struct Totals {
        std::uint64_t nanoseconds = 0; // summed over the measured regions
        std::uint64_t regions = 0;     // how many were measured (each carries one clock read)
    };
    // Adds up into `totals` from now on; null stops.
    static void Measure(Totals* totals) {
        totals_ = totals;
        depth_ = 0;
    }
    static bool measuring() { return totals_ != nullptr; }

    // Measures its lifetime; nested scopes count once, in the outermost.
    class Scope {
    public:
        Scope() {
            if (totals_ && depth_++ == 0) start_ = Now();
        }
        ~Scope() {
            if (totals_ && --depth_ == 0) {
                totals_->nanoseconds += Now() - start_;
                ++totals_->regions;
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::uint64_t start_ = 0;
    };

    // The mean that one empty measured region adds (the clock's own cost), to take away.
    static double EmptyRegionNanoseconds();

private:
    static std::uint64_t Now() {
        return static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count());
    }
    static inline Totals* totals_ = nullptr;
    static inline int depth_ = 0;
};

} // namespace lb
