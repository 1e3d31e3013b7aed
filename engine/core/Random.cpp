/*
 * Produces a repeatable pseudo-random sequence and shapes it into floats, integers, angles and
 * points. Each draw goes through NextU32, which advances state_ without a lock, so results depend
 * on the order of calls. The circle and sphere draws use a varying number of values because they
 * retry until a point fits.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace eng {

void RandomSource::Seed(uint64_t seed) {
    // PCG32 initialisation: stream chosen from the seed too, so nearby seeds diverge at once.
    state_ = 0;
    // The low bit keeps the increment odd, which the generator needs for its full period.
    inc_ = ((seed ^ 0xDA3E39CB94B95BDBull) << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t RandomSource::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::Value() {
    // 24 bits spread over [0, 1] with both ends reachable.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomSource::Range(float a, float b) {
    // Also catches NaN bounds; no value is drawn here, so the sequence does not advance.
    if (!(b > a)) return a;
    float u = Value();
    if (u >= 1.0f) return b;
    float r = a + (b - a) * u;
    return r > b ? b : r;
}

int RandomSource::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can exceed the int range.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Lemire's unbiased bounded draw.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // Rejects the few low halves that would favour some results. For span 6 the threshold is
        // 4; a draw of 0x80000000 gives a high half of 3, hence a + 3.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

float RandomSource::AngleDegrees() {
    // Dividing by 2^24, not 2^24 - 1 as Value does, keeps the top draw below 360.
    float r = static_cast<float>(NextU32() >> 8) * (360.0f / 16777216.0f);
    return r >= 360.0f ? 0.0f : r;
}

Vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        float m = p.magnitude();
        // Very short vectors are redrawn, as dividing by a tiny length would magnify the coarse
        // steps of the draws.
        if (m > 1e-3f) return p / m;
    }
}

namespace Random {
RandomSource& Global() {
    static RandomSource source;
    return source;
}
}  // namespace Random

}  // namespace eng
