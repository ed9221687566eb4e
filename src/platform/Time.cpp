/*
 * Supplies the system wall clock and forwards the static time accessors to the current engine's
 * clock, so an engine must be current when they are called.
 */
#include "platform/Time.hpp"

#include "platform/Engine.hpp"

#include <chrono>

namespace lb {

double SystemWallClock::Now() const {
    using namespace std::chrono;
    // A floating-point duration keeps the fraction of a second.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

float Time::DeltaTime() { return Engine::Current().time().deltaTime(); }
float Time::FixedDeltaTime() { return Engine::Current().time().fixedDeltaTime(); }
double Time::Now() { return Engine::Current().time().time(); }
float Time::TimeScale() { return Engine::Current().time().timeScale(); }
// Negative scales end up as 0.
void Time::SetScale(float s) { Engine::Current().time().SetTimeScale(s); }
double Time::SinceLevelLoad() { return Engine::Current().time().timeSinceLevelLoad(); }
double Time::WallNow() { return Engine::Current().time().wallClock().Now(); }

} // namespace lb
