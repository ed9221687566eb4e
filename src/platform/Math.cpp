#include "platform/Math.hpp"

#include <bit>
#include <cstdint>

namespace lb {

namespace {
// fmod(t, length) for t >= 0 and a finite length > 0. Within the first two lengths by at
// most one subtraction, exact there. Further on from `laps`, the whole lengths in t at the
// last call: below 2^29 laps, laps * length is exact in double, and t minus it is a
// multiple of the length's last float digit, so exact too while it stays small; once it
// lies in [0, length) it is fmod's own (exact) result and fits a float.
float FmodForward(float t, float length, double& laps) {
    if (t < length) return t;
    if (t < 2 * length) return t - length;
    constexpr double kMostLaps = 1 << 29; // laps * length stays exact in double below this
    const double td = t, ld = length;
    double r = td - laps * ld;
    if (r >= ld && r < 2 * ld && laps + 1 < kMostLaps) {
        laps += 1;
        r -= ld;
    } else if (!(r >= 0 && r < ld)) {
        const double n = std::floor(td / ld);
        if (!(n < kMostLaps)) return std::fmod(t, length);
        laps = n;
        r = td - n * ld;
        // The quotient was rounded: the count can be one off either way.
        if (r < 0) {
            laps -= 1;
            r += ld;
        } else if (r >= ld) {
            laps += 1;
            r -= ld;
        }
    }
    return static_cast<float>(r);
}

} // namespace

float mathf::Fmod(float t, float length, double& laps) {
    if (!(length > 0) || !std::isfinite(t) || !std::isfinite(length)) return std::fmod(t, length);
    if (t >= 0) return FmodForward(t, length, laps); // -0 stays -0, as fmod keeps it
    return -FmodForward(-t, length, laps);           // fmod is odd in t
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float len = axis.Length();
    if (len <= 0) return Identity();
    axis = axis / len;
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // The turns about y and x by +0 are exactly the identity (-0 is left to the full path:
    // its turns carry -0 components).
    if (std::bit_cast<std::uint32_t>(xDeg) == 0 && std::bit_cast<std::uint32_t>(yDeg) == 0) return AboutZ(zDeg);
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Quaternion Quaternion::AboutZProduct(float zDeg) { return Identity() * AngleAxis(zDeg, {0, 0, 1}); }

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation order y * x * z.
    const float sinx = 2.0f * (w * x - y * z);
    float ex;
    if (std::fabs(sinx) >= 1) ex = std::copysign(90.0f, sinx);
    else ex = std::asin(sinx) * kRad2Deg;
    const float ey = std::atan2(2.0f * (w * y + x * z), 1 - 2.0f * (x * x + y * y)) * kRad2Deg;
    const float ez = std::atan2(2.0f * (w * z + x * y), 1 - 2.0f * (x * x + z * z)) * kRad2Deg;
    auto wrap = [](float a) { return a < 0 ? a + 360.0f : a; };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

float Quaternion::ZAngle() const {
    // Read from the up axis: a half-turn about y (mirroring) leaves it alone, so a 2D body
    // keeps its spin whichever way the object faces.
    const Vector3 u = (*this) * Vector3{0, 1, 0};
    return std::atan2(-u.x, u.y) * kRad2Deg;
}

} // namespace lb
