#include "platform/RoutineFramePool.hpp"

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

struct Lists {
    FreeBlock* heads[kClasses] = {};
    std::size_t count = 0;
    ~Lists();
};

// Set once the thread's lists are gone (thread exit, or static destruction on the main
// thread while a static engine still ends routines): blocks then go straight to the heap.
// A plain bool keeps its value after the lists' destructor ran.
thread_local bool t_listsGone = false;
thread_local Lists t_lists;

Lists::~Lists() {
    for (FreeBlock*& head : heads) {
        while (head) {
            FreeBlock* next = head->next;
            ::operator delete(static_cast<void*>(head));
            head = next;
        }
    }
    count = 0;
    t_listsGone = true;
}

// Class c holds blocks of (c + 1) * kGranule bytes.
std::size_t ClassOf(std::size_t size) { return (size + RoutineFramePool::kGranule - 1) / RoutineFramePool::kGranule - 1; }
} // namespace

bool RoutineFramePool::Pooling() { return LASTBAR_POOL_FRAMES != 0; }

void* RoutineFramePool::Allocate(std::size_t size) {
    if (!Pooling() || size == 0 || size > kLargest || t_listsGone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = t_lists;
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        --lists.count;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void RoutineFramePool::Deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Pooling() || size == 0 || size > kLargest || t_listsGone) {
        ::operator delete(block);
        return;
    }
    Lists& lists = t_lists;
    auto* b = static_cast<FreeBlock*>(block);
    const std::size_t c = ClassOf(size);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    ++lists.count;
}

std::size_t RoutineFramePool::FreeBlocks() { return t_listsGone ? 0 : t_lists.count; }

} // namespace lb
