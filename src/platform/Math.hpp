#pragma once
// Small value types shared by the whole game: vectors, rotations and colours.
#include <cmath>
#include <cstdint>
#include <limits>

namespace lb {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

// Unit quaternion (x, y, z, w). Euler angles are in degrees and applied z, then x, then y,
// so that a turn about the vertical axis composes with a spin about z the usual way.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    // Euler(0, 0, zDeg), the same bits, without the general product: a 2D spin (animated
    // limbs turn this way every frame, so it is inline).
    static Quaternion AboutZ(float zDeg) {
        // The full product is Identity * (0*s, 0*s, s, c). For finite s and c != 0 its signed
        // zeros all cancel to +0, z is s (+0 for a zero s) and w is c. Anything else (infinite
        // or NaN angles) takes the product itself, whose NaNs are not worth reasoning about.
        const float half = zDeg * kDeg2Rad * 0.5f;
        const float s = std::sin(half);
        const float c = std::cos(half);
        if (std::isfinite(s) && std::isfinite(c) && c != 0) [[likely]]
            return {0.0f, 0.0f, s == 0 ? 0.0f : s, c};
        return AboutZProduct(zDeg);
    }
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        const Vector3 t = Vector3{y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x} * 2.0f;
        return v + t * w + Vector3{y * t.z - z * t.y, z * t.x - x * t.z, x * t.y - y * t.x};
    }
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
    constexpr bool operator==(const Quaternion&) const = default;
    Vector3 EulerAngles() const;
    // The angle about z of the rotated x axis, in degrees: what a 2D body sees.
    float ZAngle() const;
    // Inline: every rotation a transform takes goes through it.
    Quaternion Normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        // Dividing by exactly 1 changes no bit: the common case of a turn already of unit length.
        if (n == 1.0f) return *this;
        if (n <= 0) return Identity();
        return {x / n, y / n, z / n, w / n};
    }

private:
    static Quaternion AboutZProduct(float zDeg);
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace mathf {
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// std::fmod(t, length), the same bits, mostly without its cost: `laps`, kept by the caller
// from call to call (start it at 0), is the count of whole lengths in t last time, so a
// time that moves by less than a length is wrapped by a subtraction.
float Fmod(float t, float length, double& laps);
// a + b held at the 32-bit limits instead of wrapping: running totals stay the largest
// (or smallest) value a 32-bit field can keep.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}
} // namespace mathf

} // namespace lb
