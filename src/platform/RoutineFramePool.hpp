#pragma once
// Recycles the memory of routine frames. A routine such as the battery drain starts every
// second for the whole level, and each start would otherwise be a heap allocation in the
// middle of a frame; frames of the same size class are kept on a free list instead and
// handed out again. Blocks are taken from the heap several at a time (up to 1 KB of one
// class at once), and go back to it only when the thread that owns the lists ends. Used by the routine's promise type; per thread, so no locking.
//
// Under AddressSanitizer the pool passes every request to the heap, so that a frame used
// after it ended is still reported.
#include <cstddef>

namespace lb {

class RoutineFramePool {
public:
    static void* Allocate(std::size_t size);
    static void Deallocate(void* block, std::size_t size) noexcept;

    // Sizes up to this are pooled, in classes of kGranule bytes; larger frames are rare
    // (a routine with big locals) and go to the heap directly.
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargest = 2048;
    // Blocks waiting on this thread's free lists (for tests and diagnostics).
    static std::size_t FreeBlocks();
    // Whether this build recycles at all (not under AddressSanitizer).
    static bool Pooling();
};

} // namespace lb
