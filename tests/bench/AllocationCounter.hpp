#pragma once
// Counts heap allocations of the benchmark binary (the C allocator is interposed, so C
// libraries count too), so a benchmark can report how many a steady-state frame makes.
#include <cstdint>

namespace lb::bench {
std::uint64_t AllocationCount();
} // namespace lb::bench
