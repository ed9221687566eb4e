#pragma once
// Registers the benchmarks of every level of the build list (called before they run).
namespace lb::bench {
void RegisterLevelBenchmarks();
} // namespace lb::bench
