#pragma once
// Holds a windowed loop to a frame rate when the display's vsync is missing or not honoured
// (a virtual display, a driver that ignores it): without it the loop would draw as fast as
// it can and keep a whole core busy. Frames are due on a fixed grid of periods; a frame
// that ran late starts a new grid instead of being followed by a burst of short frames.
// With a working vsync the present already waits and the limiter waits (almost) nothing.
#include <chrono>
#include <functional>

namespace lb {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using SleepUntil = std::function<void(Clock::time_point)>;

    // `fps` <= 0 never waits. The first frame starts at construction. The clock and the
    // sleep can be replaced (tests).
    explicit FrameLimiter(double fps, Now now = {}, SleepUntil sleepUntil = {});
    // Called once per frame after presenting: sleeps until the next frame is due.
    void Wait();

private:
    Clock::duration period_{};
    Now now_;
    SleepUntil sleepUntil_;
    Clock::time_point next_{};
};

} // namespace lb
