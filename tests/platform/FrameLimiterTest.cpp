/*
 * Drives FrameLimiter with a hand-moved clock, so its timing can be checked exactly and without
 * real waiting. Tests advance the time to stand for work, call Wait, then compare the recorded
 * sleeps and the total elapsed time.
 */
#include "platform/FrameLimiter.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace lb {
namespace {

using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

// A clock that only moves when the loop "works" or the limiter sleeps.
struct FakeTime {
    Clock::time_point now{};
    std::vector<Clock::duration> slept;
    // Both callbacks hold a pointer to this object, so it must outlive the limiter and stay in
    // place.
    FrameLimiter Make(double fps) {
        return FrameLimiter(
            fps, [this] { return now; },
            [this](Clock::time_point until) {
                // The duration is recorded before the clock moves; afterwards the difference would
                // be zero.
                slept.push_back(until - now);
                if (until > now) now = until;
            });
    }
};

TEST(FrameLimiter, HoldsFramesOnAGridOfPeriodsWhateverEachFrameCosts) {
    FakeTime t;
    FrameLimiter limiter = t.Make(50); // 20 ms
    const Clock::time_point start = t.now;
    const Clock::duration work[] = {5ms, 12ms, 1ms, 19ms, 0ms};
    // Deadlines fall at 20, 40, 60, 80 and 100 ms. The second frame works from 20 to 32 and sleeps
    // 8.
    for (Clock::duration w : work) {
        t.now += w;
        limiter.Wait();
    }
    EXPECT_EQ(t.now - start, 5 * 20ms) << "five frames take five periods";
    ASSERT_EQ(t.slept.size(), 5u);
    EXPECT_EQ(t.slept[0], 20ms - 5ms);
    EXPECT_EQ(t.slept[3], 20ms - 19ms);
}

TEST(FrameLimiter, ALateFrameRestartsTheGridInsteadOfRushingTheNextOnes) {
    FakeTime t;
    FrameLimiter limiter = t.Make(50);
    t.now += 1ms;
    limiter.Wait(); // due at 20 ms
    t.now += 70ms;  // a stall: at 90 ms, three periods late
    limiter.Wait();
    EXPECT_EQ(t.slept.size(), 1u) << "no sleep after a late frame";
    // The new grid starts at 90 ms, so the next frames end at 110, 130 and 150.
    const Clock::time_point restart = t.now;
    for (int i = 0; i < 3; ++i) {
        t.now += 2ms;
        limiter.Wait();
    }
    EXPECT_EQ(t.now - restart, 3 * 20ms) << "full periods again, no burst of catch-up frames";
}

TEST(FrameLimiter, NoRateNeverWaits) {
    FakeTime t;
    FrameLimiter limiter = t.Make(0);
    for (int i = 0; i < 3; ++i) limiter.Wait();
    EXPECT_TRUE(t.slept.empty());
}

} // namespace
} // namespace lb
