#pragma once
// Counts heap allocations made through operator new in the benchmark binary, so a benchmark
// can report how many a steady-state frame makes.
#include <cstdint>

namespace lb::bench {
std::uint64_t AllocationCount();
} // namespace lb::bench
