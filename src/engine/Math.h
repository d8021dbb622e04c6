/*
 * Supplies the small vector and colour value types and the float helpers that the engine's
 * geometry and drawing code share. The operators work component by component and return new
 * values, which lets the vector and colour Lerp overloads use the same a + (b - a) * t form as the
 * float one. Angles come in as degrees and become radians inside the helpers. No state is kept, so
 * calls may come in any order.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
    // Exact float comparison with no tolerance, so two results that differ by a rounding error are
    // unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 passes where a Vec3 is expected, with z 0; going back takes xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Four floats in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Channels are not clamped and may go negative here; Lerp needs that when b is darker than a.
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    // t is held to [0, 1], so the result stays between the ends: Lerp(2, 6, 1.5) gives 6, where
    // LerpUnclamped gives 8.
    return a + (b - a) * Clamp01(t);
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Color Lerp(Color a, Color b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Turns a vector counter-clockwise (y up).
inline Vec2 RotateDegrees(Vec2 v, float degrees) {
    // Returns the input bit for bit and skips the trigonometry for unturned nodes.
    if (degrees == 0)
        return v;
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    // Turning (1, 0) by 90 degrees gives about (0, 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// How much a turn of `degrees` about the y axis narrows a flat thing seen from the front.
inline float CosDegrees(float degrees) {
    // 60 degrees gives about 0.5; past 90 the result is negative, which mirrors the thing.
    return degrees == 0 ? 1.0f : std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
}
// Round to nearest, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
// Beyond the int range the result holds at its end (converting would be undefined); NaN is 0.
inline int RoundHalfEven(float v) {
    // nearbyint follows the current rounding mode, which is half to even by default. A double
    // holds the int limits exactly; a float would not.
    const double r = std::nearbyint(static_cast<double>(v));
    if (std::isnan(r))
        return 0;
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace engine
