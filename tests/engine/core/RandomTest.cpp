// The seedable random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/Random.h"

namespace eng {
namespace {

// The source is taken by reference, so the draws advance the caller's copy and a second call
// carries on where the first stopped.
std::vector<uint32_t> Draw(RandomSource& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextU32());
    return out;
}

TEST(Random, SameSeedSameSequence) {
    RandomSource a(42), b(42), c(43);
    std::vector<uint32_t> sa = Draw(a, 64);
    EXPECT_EQ(sa, Draw(b, 64));
    EXPECT_NE(sa, Draw(c, 64));

    // Reseeding starts the sequence over; the default seed is a fixed one.
    a.Seed(42);
    // Source a has already given 64 values here, so this passes only if Seed throws away the
    // advanced state.
    EXPECT_EQ(Draw(a, 64), sa);
    RandomSource d, e(RandomSource::kDefaultSeed);
    EXPECT_EQ(Draw(d, 16), Draw(e, 16));

    // The global source draws the same sequence as a private one with the same seed.
    Random::SetSeed(42);
    // f shadows the global source call by call. The kinds of draw must stay in the same order on
    // both sides, since each draw moves its source on.
    RandomSource f(42);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), f.Range(0, 1000));
        EXPECT_EQ(Random::Value(), f.Value());
        EXPECT_EQ(Random::AngleDegrees(), f.AngleDegrees());
    }
}

TEST(Random, IntegerRangeCoversLowerEndButNeverUpper) {
    struct Case {
        int a, b;
    };
    // A range across zero, one holding a single value (10) and one wholly below zero.
    const Case cases[] = {{0, 6}, {-3, 2}, {10, 11}, {-7, -4}};
    RandomSource r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
        // Draws scale with the span to expect 1200 hits per value: {0, 6} makes 7200 draws over 6
        // values, with a standard deviation near 32, so the limits of 1000 and 1400 lie about six
        // deviations out.
        const int span = c.b - c.a, draws = 1200 * span;
        std::vector<int> counts(static_cast<size_t>(span), 0);
        for (int i = 0; i < draws; ++i) {
            int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            // Subtracting the lower end turns a value into an index, -3 to 0 and 1 to 4 for {-3,
            // 2}. The ASSERTs above must come first, as they end the test before a stray value
            // could index outside counts.
            ++counts[static_cast<size_t>(v - c.a)];
        }
        // Every value turns up, each roughly equally often.
        for (int n : counts) {
            EXPECT_GT(n, 1000);
            EXPECT_LT(n, 1400);
        }
    }
}

TEST(Random, IntegerRangeEdges) {
    RandomSource r(3);
    // An empty or reversed range answers its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // This range is 2^32 - 1 wide, more than an int can hold, so the width can't be computed
        // in int.
        int v = r.Range(INT_MIN, INT_MAX);
        EXPECT_NE(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatDrawsStayInsideTheirRanges) {
    RandomSource r(11);
    // The extremes start swapped so that the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v), hi = std::max(hi, v);

        float f = r.Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);

        float deg = r.AngleDegrees();
        ASSERT_GE(deg, 0.0f);
        ASSERT_LT(deg, 360.0f);
    }
    // About 20 of the 20000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(r.Range(3.0f, -1.0f), 3.0f);
}

TEST(Random, FloatDrawsReachBothEnds) {
    // Seeds whose first draw has its top 24 bits all set / all clear (found by a search over seeds).
    constexpr uint64_t kSeedTop = 8613735, kSeedBottom = 11278969;
    EXPECT_EQ(RandomSource(kSeedTop).Value(), 1.0f);
    EXPECT_EQ(RandomSource(kSeedBottom).Value(), 0.0f);
    EXPECT_EQ(RandomSource(kSeedTop).Range(-2.5f, 4.0f), 4.0f);
    EXPECT_EQ(RandomSource(kSeedBottom).Range(-2.5f, 4.0f), -2.5f);
    // In float, 0.1 + (0.7 - 0.1) may round away from 0.7, yet the top draw must give the upper
    // end exactly.
    EXPECT_EQ(RandomSource(kSeedTop).Range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(RandomSource(kSeedBottom).AngleDegrees(), 0.0f);
    // The draw that makes Value() return 1 must still give an angle below a full turn.
    EXPECT_LT(RandomSource(kSeedTop).AngleDegrees(), 360.0f);
}

TEST(Random, PointsInsideAndOnTheUnitShapes) {
    RandomSource r(5);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(r.InsideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(r.InsideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(r.OnUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace eng
