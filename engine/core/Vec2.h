// Planar vector of two 32-bit floats. Screen space: pixels, x right, y up, origin bottom-left.
#pragma once

#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

// Plain value type whose operators return new vectors, while the compound assignments change this
// one and return it for chaining. Most length-based helpers build on sqrMagnitude, which needs no
// square root.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 zero() { return {0, 0}; }
    static constexpr Vec2 one() { return {1, 1}; }
    static constexpr Vec2 up() { return {0, 1}; }
    static constexpr Vec2 down() { return {0, -1}; }
    static constexpr Vec2 right() { return {1, 0}; }
    static constexpr Vec2 left() { return {-1, 0}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact comparison without tolerance: values that differ only by rounding are unequal, and so
    // is a vector with a NaN component even to itself.
    constexpr bool operator==(const Vec2&) const = default;

    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector of length <= 1e-5 normalises to zero.
    Vec2 normalized() const {
        float m = magnitude();
        // A NaN length fails this test too and gives the zero vector.
        return m > kEpsilon ? Vec2{x / m, y / m} : Vec2{};
    }

    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
    static Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // Clamps t first: from (0, 0) to (10, 0), t = 1.5 gives (10, 0) here but (15, 0) from
    // LerpUnclamped.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
        Vec2 d = target - current;
        float m = d.magnitude();
        // Returning target itself lets repeated calls land on it exactly. From (0, 0) to (3, 4)
        // with maxDelta 2, the distance 5 is too far, so the result is (1.2, 1.6).
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
        float sq = v.sqrMagnitude();
        // Comparing squares saves the root for vectors that are short enough.
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }
    // Unsigned angle in degrees, 0..180; 0 when the product of the lengths is below 1e-15.
    static float Angle(Vec2 from, Vec2 to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
        return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Signed angle in degrees, positive counter-clockwise (x toward y).
    static float SignedAngle(Vec2 from, Vec2 to) {
        float s = from.x * to.y - from.y * to.x;
        // Parallel vectors have s = 0 and count as positive, so opposite ones give 180, not -180.
        return Angle(from, to) * (s < 0.0f ? -1.0f : 1.0f);
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

}  // namespace eng
