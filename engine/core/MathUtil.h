// Scalar helpers and constants shared by the engine and the game.
// 32-bit floats throughout; the constants are the exact values the game's formulas are written with.
#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kEpsilon = 1e-5f;  // lengths at or below this count as zero when normalising

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where t lies between a and b, clamped to [0, 1]; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Moves current toward target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// -1, 0 or 1.
inline float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// Non-negative modulo: the result lies in [0, length).
inline float Repeat(float v, float length) {
    float r = v - std::floor(v / length) * length;
    return r >= length ? 0.0f : r;
}
inline int Repeat(int v, int length) {
    int r = v % length;
    return r < 0 ? r + length : r;
}

// An angle in degrees brought into [0, 360).
inline float NormalizeAngle360(float degrees) {
    return Repeat(degrees, 360.0f);
}
// The shortest signed difference target - current in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

// Float to int with halves rounded to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline int RoundToEvenInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}
// Truncation toward zero.
inline int TruncToInt(float v) {
    return static_cast<int>(v);
}
inline int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

inline bool Approximately(float a, float b, float tolerance = 1e-6f) {
    float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(a - b) <= tolerance * scale;
}

}  // namespace eng
