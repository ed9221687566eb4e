// Counts every heap allocation of the benchmark binary: the C allocator itself is
// interposed (malloc, calloc, realloc and the aligned ones), so allocations made inside C
// libraries (SDL, its image and font libraries, Box2D's block allocator growing) count
// as much as C++ operator new, which allocates through malloc. Under a sanitizer, which
// interposes the allocator itself, nothing is counted.
#include "AllocationCounter.hpp"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
// LASTBAR_BENCH_ALLOC_TRACE=N prints the call stacks of the first N allocations made while
// a benchmark watches (its timed frames), to find where a frame allocates.
int g_traceLeft = -1;
bool g_watching = false, g_inTrace = false;

[[maybe_unused]] void Note() { // unused when a sanitizer owns the allocator
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_watching || g_inTrace || g_traceLeft == 0) return;
    g_inTrace = true;
    if (g_traceLeft < 0) {
        const char* v = std::getenv("LASTBAR_BENCH_ALLOC_TRACE");
        g_traceLeft = v ? std::atoi(v) : 0;
    }
    if (g_traceLeft > 0) {
        --g_traceLeft;
        void* frames[24];
        const int n = backtrace(frames, 24);
        (void)!write(2, "-- allocation\n", 14);
        backtrace_symbols_fd(frames, n, 2);
    }
    g_inTrace = false;
}
} // namespace

namespace lb::bench {
std::uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
void WatchAllocations(bool on) { g_watching = on; }
} // namespace lb::bench

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Note();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) {
    Note();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    return memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    void* p = memalign(align, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
} // extern "C"
#endif
