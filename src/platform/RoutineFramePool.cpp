#include "platform/RoutineFramePool.hpp"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LASTBAR_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LASTBAR_POOL_FRAMES 0
#endif
#endif
#ifndef LASTBAR_POOL_FRAMES
#define LASTBAR_POOL_FRAMES 1
#endif

namespace lb {

namespace {
constexpr std::size_t kClasses = RoutineFramePool::kLargest / RoutineFramePool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Blocks come from the heap a few at a time, carved from one request: the first play of a
// level starts routines of a kind in bursts (a drone's retreats while it strikes the hero),
// and each new block would otherwise be a heap allocation in the middle of a frame. A slab's
// first granule links it to the others.
constexpr std::size_t kSlabBytes = 1024;
struct Slab {
    Slab* next;
};

struct Lists {
    FreeBlock* heads[kClasses] = {};
    std::size_t count = 0;
    Slab* slabs = nullptr;
    ~Lists();
};

// Blocks handed out and not back yet. A plain integer, so that it still counts after the
// lists' destructor ran.
thread_local std::size_t t_out = 0;

// Set once the thread's lists are gone (thread exit, or static destruction on the main
// thread while a static engine still ends routines): blocks then go straight to the heap.
// A plain bool keeps its value after the lists' destructor ran.
thread_local bool t_listsGone = false;
thread_local Lists t_lists;

Lists::~Lists() {
    for (FreeBlock*& head : heads) head = nullptr;
    count = 0;
    t_listsGone = true;
    // A routine still alive (a static engine ending later) keeps its slab: it is left to
    // the process's end rather than freed under it.
    if (t_out > 0) return;
    while (slabs) {
        Slab* next = slabs->next;
        ::operator delete(static_cast<void*>(slabs));
        slabs = next;
    }
}

// Class c holds blocks of (c + 1) * kGranule bytes.
std::size_t ClassOf(std::size_t size) { return (size + RoutineFramePool::kGranule - 1) / RoutineFramePool::kGranule - 1; }
} // namespace

bool RoutineFramePool::Pooling() { return LASTBAR_POOL_FRAMES != 0; }

void* RoutineFramePool::Allocate(std::size_t size) {
    if (!Pooling() || size == 0 || size > kLargest) return ::operator new(size);
    if (t_listsGone) { // the thread is ending: given back, it is left, like slab blocks
        ++t_out;
        return ::operator new(size);
    }
    const std::size_t c = ClassOf(size);
    Lists& lists = t_lists;
    ++t_out;
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        --lists.count;
        return b;
    }
    const std::size_t block = (c + 1) * kGranule;
    const std::size_t n = std::clamp<std::size_t>(kSlabBytes / block, 1, 8);
    char* raw = static_cast<char*>(::operator new(kGranule + n * block));
    lists.slabs = new (raw) Slab{lists.slabs};
    char* first = raw + kGranule;
    for (std::size_t i = n - 1; i > 0; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(first + i * block);
        b->next = lists.heads[c];
        lists.heads[c] = b;
        ++lists.count;
    }
    return first;
}

void RoutineFramePool::Deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooling() || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    if (t_out > 0) --t_out;
    // Pooled blocks live inside slabs, never freed one by one.
    if (t_listsGone) return;
    Lists& lists = t_lists;
    auto* b = static_cast<FreeBlock*>(block);
    const std::size_t c = ClassOf(size);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    ++lists.count;
}

std::size_t RoutineFramePool::FreeBlocks() { return t_listsGone ? 0 : t_lists.count; }

} // namespace lb
