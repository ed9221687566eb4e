/*
 * Drives an Engine in steps of 1/60 s and checks when coroutines resume, when they end, and how
 * their memory blocks are reused. Routines on a Steps component append to its log as they pass
 * each wait, so the log shows how far they got. In the fixture, game time moves only through
 * Frames. The pool tests call RoutineFramePool without an engine and compare its count of free
 * blocks before and after.
 */
#include "platform/Engine.hpp"
#include "platform/RoutineFramePool.hpp"
#include "platform/Scene.hpp"

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lb;

namespace {

struct Steps : Behaviour {
    std::vector<std::string> log;
    RoutineHandle inner;
    Routine Seconds(float s) {
        log.push_back("begin");
        co_await WaitSeconds(s);
        log.push_back("after");
    }
    Routine Outer(float s) {
        log.push_back("outer");
        // The inner routine runs up to its own wait inside StartRoutine, so "begin" is logged
        // before Outer suspends. The handle goes to a member so that a test can stop the inner
        // routine from outside.
        inner = StartRoutine(Seconds(s));
        co_await WaitRoutine{inner};
        log.push_back("outer done");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await WaitFrame{};
        log.push_back("f1");
        co_await WaitEndOfFrame{};
        log.push_back("end");
    }
};

struct RoutineTest : ::testing::Test {
    // Must stay above scene, whose initialiser calls into the engine: members are initialised in
    // order of declaration.
    Engine engine;
    Scene* scene = &engine.scenes().NewEmptyScene();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndSecondsWaitInGameTime) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.5f));
    EXPECT_EQ(s->log, std::vector<std::string>{"begin"});
    // Twenty-nine steps add up to about 0.483 s; the next brings the total to 0.5 s, and the wait
    // must end on that very frame.
    Frames(29); // 29/60 s < 0.5 s
    EXPECT_EQ(s->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(s->log.back(), "after");
}

TEST_F(RoutineTest, TimeScaleZeroFreezesWaits) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.1f));
    engine.time().SetTimeScale(0);
    // Two seconds' worth of frames add no game time at scale 0. Afterwards 7/60 s, about 0.117 s,
    // covers the 0.1 s wait, which shows it was paused and not dropped.
    Frames(120);
    EXPECT_EQ(s->log.size(), 1u);
    engine.time().SetTimeScale(1);
    Frames(7);
    EXPECT_EQ(s->log.back(), "after");
}

TEST_F(RoutineTest, DeactivatingStopsForGood) {
    GameObject* g = scene->CreateObject("a");
    auto* s = g->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.1f));
    g->SetActive(false);
    g->SetActive(true);
    // Half a second is ample for a 0.1 s wait, so a log still at one entry means the routine did
    // not come back with its object. The zero count adds that it is gone, not merely suspended.
    Frames(30);
    EXPECT_EQ(s->log.size(), 1u);
    EXPECT_EQ(engine.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Frames());
    EXPECT_EQ(s->log.size(), 1u);
    // One frame resumes the routine twice: first from WaitFrame, which logs f1, then at the end of
    // that same frame from WaitEndOfFrame.
    Frames(1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"f0", "f1", "end"}));
}

TEST_F(RoutineTest, HandleRunsUntilTheRoutineEndsOrIsStopped) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    RoutineHandle waiting = s->StartRoutine(s->Seconds(0.1f));
    RoutineHandle stopped = s->StartRoutine(s->Seconds(0.1f));
    EXPECT_TRUE(waiting.Running());
    EXPECT_TRUE(stopped.Running());
    s->StopRoutine(stopped);
    EXPECT_FALSE(stopped.Running());
    EXPECT_TRUE(waiting.Running());
    Frames(7);
    EXPECT_FALSE(waiting.Running());
    EXPECT_FALSE(RoutineHandle{}.Running());
}

TEST_F(RoutineTest, WaitRoutineGoesOnWhenTheInnerRoutineEnds) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Outer(0.1f));
    EXPECT_EQ(s->log, (std::vector<std::string>{"outer", "begin"}));
    Frames(5); // 5/60 s < 0.1 s
    EXPECT_EQ(s->log.size(), 2u);
    Frames(2);
    EXPECT_EQ(s->log, (std::vector<std::string>{"outer", "begin", "after", "outer done"}));
    EXPECT_EQ(engine.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WaitRoutineOnAStoppedInnerRoutineGoesOn) {
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Outer(10.0f));
    Frames(1);
    // The inner routine would need 10 s, so after two frames only the stop can have released
    // Outer.
    s->StopRoutine(s->inner);
    Frames(1);
    EXPECT_EQ(s->log.back(), "outer done");
}

TEST(RoutineFramePool, RecyclesBlocksOfTheSameSizeClass) {
    if (!RoutineFramePool::Pooling()) GTEST_SKIP() << "not pooled under AddressSanitizer";
    void* a = RoutineFramePool::Allocate(100);
    void* b = RoutineFramePool::Allocate(120); // same class (65..128 bytes)
    EXPECT_NE(a, b);
    const std::size_t inUse = RoutineFramePool::FreeBlocks();
    RoutineFramePool::Deallocate(a, 100);
    RoutineFramePool::Deallocate(b, 120);
    EXPECT_EQ(RoutineFramePool::FreeBlocks(), inUse + 2);
    // Last in, first out, whatever the exact size within the class.
    void* c = RoutineFramePool::Allocate(65);
    void* d = RoutineFramePool::Allocate(128);
    EXPECT_EQ(c, b);
    EXPECT_EQ(d, a);
    // Another class does not take them.
    RoutineFramePool::Deallocate(c, 65);
    void* e = RoutineFramePool::Allocate(129);
    EXPECT_NE(e, c);
    RoutineFramePool::Deallocate(d, 128);
    RoutineFramePool::Deallocate(e, 129);
    // Frames larger than the largest class are not kept.
    const std::size_t kept = RoutineFramePool::FreeBlocks();
    void* big = RoutineFramePool::Allocate(RoutineFramePool::kLargest + 1);
    RoutineFramePool::Deallocate(big, RoutineFramePool::kLargest + 1);
    EXPECT_EQ(RoutineFramePool::FreeBlocks(), kept);
}

TEST(RoutineFramePool, ANewBlockBringsTheRestOfItsSlab) {
    if (!RoutineFramePool::Pooling()) GTEST_SKIP() << "not pooled under AddressSanitizer";
    // A thread of its own starts with empty lists. Table: request size, blocks one heap
    // request brings (1 KB of the class, at least one, at most eight).
    struct Case {
        std::size_t size, slab;
    };
    for (const Case k : {Case{24, 8}, Case{112, 8}, Case{300, 3}, Case{1000, 1}, Case{RoutineFramePool::kLargest, 1}}) {
        std::thread([k] {
            std::vector<void*> burst;
            for (std::size_t i = 0; i < k.slab; ++i) {
                burst.push_back(RoutineFramePool::Allocate(k.size));
                EXPECT_EQ(RoutineFramePool::FreeBlocks(), k.slab - 1 - i) << k.size << ": the rest of the slab waits";
            }
            // Distinct blocks, none overlapping another.
            std::sort(burst.begin(), burst.end());
            // After sorting, comparing neighbours is enough: if each starts at least one request
            // size after the one before, no pair overlaps.
            for (std::size_t i = 1; i < burst.size(); ++i)
                EXPECT_GE(static_cast<char*>(burst[i]) - static_cast<char*>(burst[i - 1]),
                          static_cast<std::ptrdiff_t>(k.size))
                    << k.size;
            // The burst used up the first slab, so this request has to fetch another: for size 300
            // it takes one of 3 and leaves 2. Returning everything then frees both slabs, 6
            // blocks.
            void* next = RoutineFramePool::Allocate(k.size); // a new slab
            EXPECT_EQ(RoutineFramePool::FreeBlocks(), k.slab - 1) << k.size;
            for (void* b : burst) RoutineFramePool::Deallocate(b, k.size);
            RoutineFramePool::Deallocate(next, k.size);
            EXPECT_EQ(RoutineFramePool::FreeBlocks(), 2 * k.slab) << k.size;
        }).join();
    }
}

TEST_F(RoutineTest, RoutineFramesAreRecycledAcrossStarts) {
    if (!RoutineFramePool::Pooling()) GTEST_SKIP() << "not pooled under AddressSanitizer";
    auto* s = scene->CreateObject("a")->AddComponent<Steps>();
    s->StartRoutine(s->Seconds(0.01f));
    Frames(2); // the first frame is back on a free list
    const std::size_t warm = RoutineFramePool::FreeBlocks();
    // Stops here if nothing was recycled; otherwise warm - 1 below would wrap around, as the count
    // is unsigned.
    ASSERT_GT(warm, 0u);
    for (int i = 0; i < 50; ++i) {
        s->StartRoutine(s->Seconds(0.01f));
        EXPECT_EQ(RoutineFramePool::FreeBlocks(), warm - 1) << "a start takes a block from the list";
        Frames(2);
        EXPECT_EQ(RoutineFramePool::FreeBlocks(), warm) << "an end gives it back";
    }
}

} // namespace

namespace {
// Counts its frames in a list of its own, so it never touches its owner.
Routine Tick(std::vector<int>* out, int id, std::function<void(int)> each = {}) {
    // The loop has no end, so the routine lives until it is stopped or its owner goes. Step n = 0
    // runs inside Start, and the id is logged before each(n) is called.
    for (int n = 0;; ++n) {
        out->push_back(id);
        if (each) each(n);
        co_await WaitFrame{};
    }
}
} // namespace

// A routine whose owner is deleted outright (no teardown stopped it) is never resumed
// again, whether the owner went between frames after quiet ones or during the pass itself.
TEST_F(RoutineTest, ARoutineEndsWithItsOwnerAfterQuietFramesOrDuringThePass) {
    for (bool duringPass : {false, true}) {
        SCOPED_TRACE(duringPass ? "during the pass" : "between frames");
        std::vector<int> ticks;
        auto keeper = std::make_unique<Steps>();
        auto doomed = std::make_unique<Steps>();
        // The keeper's routine comes first in the list, so it runs before the doomed one's.
        engine.routines().Start(*keeper, Tick(&ticks, 0, [&](int n) {
            // Steps 0 to 3 fall in Start and the first three frames, so n == 4 is the first frame
            // after ticks is cleared. The keeper has just logged its 0, and the doomed routine is
            // next in line with its owner already gone.
            if (duringPass && n == 4) doomed.reset();
        }));
        engine.routines().Start(*doomed, Tick(&ticks, 1));
        Frames(3); // nothing ends: the passes find every owner where it was
        EXPECT_EQ(ticks, (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1}));
        if (!duringPass) doomed.reset();
        ticks.clear();
        Frames(3);
        EXPECT_EQ(ticks, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(engine.routines().ActiveCount(), 1u);
        // The engine outlives this round, but the keeper's routine refers to ticks and doomed,
        // which do not.
        engine.routines().StopAll(*keeper);
    }
}
