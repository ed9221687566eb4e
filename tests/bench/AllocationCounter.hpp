#pragma once
// Counts heap allocations of the benchmark binary (the C allocator is interposed, so C
// libraries count too), so a benchmark can report how many a steady-state frame makes.
#include <cstdint>

namespace lb::bench {
std::uint64_t AllocationCount();
// Marks the stretch whose allocations LASTBAR_BENCH_ALLOC_TRACE reports.
void WatchAllocations(bool on);
} // namespace lb::bench
