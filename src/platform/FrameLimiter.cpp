#include "platform/FrameLimiter.hpp"

#include <thread>

namespace lb {

FrameLimiter::FrameLimiter(double fps, Now now, SleepUntil sleepUntil)
    : now_(now ? std::move(now) : Now([] { return Clock::now(); })),
      sleepUntil_(sleepUntil ? std::move(sleepUntil) : SleepUntil([](Clock::time_point t) {
          std::this_thread::sleep_until(t);
      })) {
    if (fps > 0)
        period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next_ = now_(); // the first frame starts now
}

void FrameLimiter::Wait() {
    if (period_ <= Clock::duration::zero()) return;
    const Clock::time_point now = now_();
    next_ += period_;
    if (now >= next_) {
        // Late by a whole period or more: go at once, the grid restarts here.
        next_ = now;
        return;
    }
    sleepUntil_(next_);
}

} // namespace lb
