// The one seedable random source of the game (PCG32).
//
// Same seed, same sequence, on every machine. Float draws in [a, b] may return either end; integer
// draws in [a, b) never return b (an inclusive [min, max] is drawn as [min, max + 1)). A range whose
// upper end is not above the lower gives the lower end. Code draws through Random:: (the global
// source); tests seed it with Random::SetSeed.
#pragma once

#include <cstdint>

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace eng {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = kDefaultSeed) { Seed(seed); }

    static constexpr uint64_t kDefaultSeed = 0x5EEDu;

    void Seed(uint64_t seed);
    uint32_t NextU32();

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [a, b], both ends included.
    float Range(float a, float b);
    // Uniform in [a, b): never returns b.
    int Range(int a, int b);
    // Uniform angle in degrees in [0, 360).
    float AngleDegrees();
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

namespace Random {
RandomSource& Global();
inline void SetSeed(uint64_t seed) {
    Global().Seed(seed);
}
inline float Value() {
    return Global().Value();
}
inline float Range(float a, float b) {
    return Global().Range(a, b);
}
inline int Range(int a, int b) {
    return Global().Range(a, b);
}
inline float AngleDegrees() {
    return Global().AngleDegrees();
}
inline Vec2 InsideUnitCircle() {
    return Global().InsideUnitCircle();
}
inline Vec3 InsideUnitSphere() {
    return Global().InsideUnitSphere();
}
inline Vec3 OnUnitSphere() {
    return Global().OnUnitSphere();
}
}  // namespace Random

}  // namespace eng
