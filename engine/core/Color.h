// RGBA colour with float channels in [0, 1] (values above 1 are allowed for emission).
#pragma once

#include "engine/core/MathUtil.h"

namespace eng {

// A plain value whose arithmetic works channel by channel without clamping, so a sum can pass 1
// and a difference can fall below 0. The default is opaque black.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }  // fully transparent
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // From 8-bit channels.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // Dividing by 255 maps the top byte to exactly 1, and 51 to 0.2. Values outside 0 to 255
        // are not clamped.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Scales all four channels.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Works as a tint: white leaves the other colour unchanged, and two alphas of 0.5 give 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(const Color& x, const Color& y, float t) {
        // Clamping prevents overshoot: from 0.2 to 0.6, t = 0.25 gives 0.3 and t = 2 gives 0.6.
        t = Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace eng
