#pragma once
// Game time. Scaled time stops while timeScale is 0 (pause): waits in game time, fixed
// steps and scaled deltas all freeze. Static accessors read the running engine's clock.
#include <cstdint>
#include <memory>

namespace lb {

// The wall clock (date and time of day), behind an interface so tests can drive it.
class WallClock {
public:
    virtual ~WallClock() = default;
    // Seconds since an arbitrary fixed epoch.
    virtual double Now() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    double Now() const override;
};

class ManualWallClock final : public WallClock {
public:
    double Now() const override { return now_; }
    void Set(double t) { now_ = t; }
    void Advance(double dt) { now_ += dt; }

private:
    double now_ = 0;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled game time: the fixed-step clock inside FixedUpdate, the frame clock elsewhere.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Holds stop game time whatever the time scale says (a full-screen advert over the
    // game); they nest, and the time scale set meanwhile applies once the last is released.
    void Hold() { ++holds_; }
    void Release() {
        if (holds_ > 0) --holds_;
    }
    bool held() const { return holds_ > 0; }
    // The scale game time runs at now: 0 while held.
    float effectiveTimeScale() const { return holds_ > 0 ? 0.0f : timeScale_; }
    double timeSinceLevelLoad() const { return time() - levelLoadTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    const WallClock& wallClock() const { return *wallClock_; }
    void SetWallClock(std::shared_ptr<WallClock> c) { wallClock_ = std::move(c); }

    // Static access for game code.
    static float DeltaTime();
    static float FixedDeltaTime();
    static double Now();           // scaled game time
    static float TimeScale();
    static void SetScale(float s);
    static double SinceLevelLoad();
    static double WallNow();

private:
    friend class Engine;
    double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, levelLoadTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = kFixedDeltaTime, timeScale_ = 1;
    double accumulator_ = 0;
    std::uint64_t frameCount_ = 0;
    int holds_ = 0;
    bool inFixedStep_ = false;
    std::shared_ptr<WallClock> wallClock_ = std::make_shared<SystemWallClock>();
};

} // namespace lb
