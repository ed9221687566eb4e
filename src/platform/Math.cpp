#include "platform/Math.hpp"

#include <bit>
#include <cstdint>

namespace lb {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float len = axis.Length();
    if (len <= 0) return Identity();
    axis = axis / len;
    const float half = degrees * kDeg2Rad * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // A plain spin about z (animated limbs, most 2D turns): the turns about y and x by +0
    // are exactly the identity, so only the z turn is computed, with the same operations
    // as the full product (-0 is left to the full path: its turns carry -0 components).
    if (std::bit_cast<std::uint32_t>(xDeg) == 0 && std::bit_cast<std::uint32_t>(yDeg) == 0)
        return Identity() * AngleAxis(zDeg, {0, 0, 1});
    return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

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

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 0) return Identity();
    return {x / n, y / n, z / n, w / n};
}

} // namespace lb
