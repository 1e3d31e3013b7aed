// Scalar helpers, vectors and float curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/FloatCurve.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "tests/engine/core/MathTestUtil.h"

namespace eng {
namespace {

constexpr float kTol = 1e-5f;
// About 0.7071, each component of a unit vector halfway between two axes.
const float kHalfSqrt2 = std::sqrt(0.5f);

// ---------------------------------------------------------------------------------------------
// Scalars

TEST(MathScalar, RoundToEvenIntRoundsHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4, with the same pattern
    // below zero. 2.49 and 2.51 show that other values go to the nearest integer.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},  {3.5f, 4},  {-0.5f, 0},   {-1.5f, -2},
                          {-2.5f, -2}, {-3.5f, -4}, {2.49f, 2}, {2.51f, 3}, {-2.51f, -3}, {7.0f, 7}};
    for (const Case& c : cases) EXPECT_EQ(RoundToEvenInt(c.in), c.out) << c.in;
}

TEST(MathScalar, TruncFloorCeilDifferOnNegatives) {
    // Truncation drops the fraction toward zero, so -2.7 gives -2 where a floor would give -3.
    EXPECT_EQ(TruncToInt(-2.7f), -2);
    EXPECT_EQ(FloorToInt(-2.2f), -3);
    EXPECT_EQ(CeilToInt(-2.7f), -2);
    EXPECT_EQ(CeilToInt(2.2f), 3);
}

TEST(MathScalar, RepeatIsNonNegativeModulo) {
    struct Case {
        float v, length, out;
    };
    // The result lies in [0, length) for negative input too: -725 + 3 * 360 = 355. Exact multiples
    // such as -360 and 720 give 0, not the length.
    const Case cases[] = {{370, 360, 10},   {-10, 360, 350}, {-360, 360, 0},     {720, 360, 0},
                          {-725, 360, 355}, {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}, {0, 5, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Repeat(c.v, c.length), c.out, 1e-4f) << c.v << " mod " << c.length;

    // A tiny negative value must not round up to `length` itself.
    float r = Repeat(-1e-6f, 360.0f);
    // Floats just below 360 are about 3e-5 apart, so a plain -1e-6 + 360 rounds to 360 itself,
    // which is outside the half-open range.
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);

    // For integers, the C++ remainder of -6 by 5 is -1, so a negative remainder has to be lifted
    // by the length to give 4.
    EXPECT_EQ(Repeat(-1, 5), 4);
    EXPECT_EQ(Repeat(-5, 5), 0);
    EXPECT_EQ(Repeat(-6, 5), 4);
    EXPECT_EQ(Repeat(7, 5), 2);
}

TEST(MathScalar, AnglesWrapIntoTheirRanges) {
    EXPECT_NEAR(NormalizeAngle360(-90), 270, 1e-4f);
    EXPECT_NEAR(NormalizeAngle360(1080 + 45), 45, 1e-4f);
    struct Case {
        float from, to, delta;
    };
    // The shortest signed turn lies in (-180, 180]: 350 to 10 is +20 across the wrap, and a half
    // turn comes out as +180 even when the target is -180. From -720 to 90 the difference of 810
    // loses two full turns and leaves 90.
    const Case cases[] = {{350, 10, 20},  {10, 350, -20}, {0, 180, 180},
                          {0, -180, 180}, {0, 540, 180},  {-720, 90, 90}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " -> " << c.to;
}

TEST(MathScalar, SignMoveTowardsAndLerps) {
    // Zero of either sign has sign 0, and there is no dead zone: even 1e-30 counts as positive.
    EXPECT_EQ(Sign(0.0f), 0.0f);
    EXPECT_EQ(Sign(-0.0f), 0.0f);
    EXPECT_EQ(Sign(1e-30f), 1.0f);
    EXPECT_EQ(Sign(-3.0f), -1.0f);

    EXPECT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(MoveTowards(0, 1, 3), 1);  // no overshoot
    EXPECT_EQ(MoveTowards(5, -5, 2), 3);
    EXPECT_EQ(MoveTowards(-1, -2, 5), -2);

    // Lerp clamps its factor to [0, 1], so 1.5 ends at 4, while the unclamped form goes on to 2 +
    // 2 * 1.5 = 5.
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Lerp(2, 4, -1), 2);
    EXPECT_EQ(LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1.0f);
    // Equal ends would divide 0 by 0; the result is defined as 0.
    EXPECT_EQ(InverseLerp(3, 3, 3), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(MathVec3, BasisFollowsTheLeftHandedFrame) {
    EXPECT_EQ(Vec3::Cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::Cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(Vec3::Cross(Vec3::forward(), Vec3::right()), Vec3::up());
    EXPECT_EQ(Vec3::Cross(Vec3::up(), Vec3::right()), Vec3::back());
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_EQ(Vec3::Cross(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(-3, 6, -3));
}

TEST(MathVec3, NormalizedTreatsTinyVectorsAsZero) {
    EXPECT_VEC3_NEAR(Vec3(3, 0, -4).normalized(), Vec3(0.6f, 0, -0.8f), kTol);
    // The cut-off lies between 9e-6 and 2e-5 and applies to the length, not to single components.
    // Vectors below it give exact zero, so callers get no NaN from a zero vector.
    EXPECT_VEC3_NEAR(Vec3(0, 2e-5f, 0).normalized(), Vec3::up(), kTol);
    EXPECT_EQ(Vec3(9e-6f, 0, 0).normalized(), Vec3::zero());
    EXPECT_EQ(Vec3(5e-6f, 5e-6f, 5e-6f).normalized(), Vec3::zero());  // length 8.7e-6
    EXPECT_EQ(Vec3::zero().normalized(), Vec3::zero());
    EXPECT_EQ(Vec2(0, 9e-6f).normalized(), Vec2::zero());
    EXPECT_VEC2_NEAR(Vec2(-3, 4).normalized(), Vec2(-0.6f, 0.8f), kTol);
}

TEST(MathVec3, AngleIsUnsignedDegreesAndZeroForDegenerateInput) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    const Case cases[] = {
        {Vec3::right(), Vec3::up(), 90},
        {Vec3::right(), Vec3::left(), 180},
        {Vec3::right() * 5, Vec3(1, 1, 0), 45},
        {Vec3(1, 2, 3), Vec3(2, 4, 6), 0},
        {Vec3(1, 0, 0), Vec3(-1, std::sqrt(3.0f), 0), 120},
        {Vec3::zero(), Vec3::up(), 0},
        {Vec3(1e-8f, 0, 0), Vec3(0, 1e-8f, 0), 0},   // product of lengths 1e-16: too small to measure
        {Vec3(1e-7f, 0, 0), Vec3(0, 1e-7f, 0), 90},  // 1e-14: still measured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::Str(c.a) + " vs " + test::Str(c.b));
        EXPECT_NEAR(Vec3::Angle(c.a, c.b), c.degrees, 1e-3f);
        // Swapping the arguments must not change an unsigned angle.
        EXPECT_NEAR(Vec3::Angle(c.b, c.a), c.degrees, 1e-3f);
        // Dropping z keeps the expected angle because the cases lie in the xy plane, apart from
        // the parallel pair, whose xy parts are parallel too.
        Vec2 a2{c.a.x, c.a.y}, b2{c.b.x, c.b.y};
        EXPECT_NEAR(Vec2::Angle(a2, b2), c.degrees, 1e-3f);
    }
}

TEST(MathVec3, SignedAngleTakesItsSignFromTheAxis) {
    // A positive turn about +y takes +z toward +x.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90, 1e-4f);
    // Reversing the axis flips the sign, while its length has no effect, as the axis of length 3
    // on the next line shows.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3::right(), Vec3::down()), -90, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::forward(), Vec3(1, 0, -1), Vec3::up() * 3), 135, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::up(), Vec3::forward(), Vec3::right()), 90, 1e-4f);
    // Counter-clockwise on screen is positive.
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::right(), Vec2::up()), 90, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::right(), Vec2(1, -1)), -45, 1e-4f);
}

TEST(MathVec3, ProjectReflectClamp) {
    EXPECT_VEC3_NEAR(Vec3::ProjectOnPlane(Vec3(1, 2, 3), Vec3::up()), Vec3(1, 0, 3), kTol);
    EXPECT_VEC3_NEAR(Vec3::ProjectOnPlane(Vec3(1, 2, 3), Vec3(0, -5, 0)), Vec3(1, 0, 3),
                     kTol);  // normal not unit
    // The normal has squared length 2 and the dot product is 2, so one whole normal is subtracted:
    // (2, 0, 0) - (1, 1, 0).
    EXPECT_VEC3_NEAR(Vec3::ProjectOnPlane(Vec3(2, 0, 0), Vec3(1, 1, 0)), Vec3(1, -1, 0), kTol);
    // A zero normal defines no plane, and the vector comes back unchanged instead of being divided
    // by zero.
    EXPECT_EQ(Vec3::ProjectOnPlane(Vec3(1, 2, 3), Vec3::zero()), Vec3(1, 2, 3));
    // The dot product 6 over the squared length 4 gives 1.5, and 1.5 * (0, 0, 2) = (0, 0, 3).
    EXPECT_VEC3_NEAR(Vec3::Project(Vec3(1, 2, 3), Vec3(0, 0, 2)), Vec3(0, 0, 3), kTol);

    // Reflection is v - 2(v.n)n: the dot product is -1, so twice the normal is added.
    EXPECT_VEC3_NEAR(Vec3::Reflect(Vec3(1, -1, 0), Vec3::up()), Vec3(1, 1, 0), kTol);
    EXPECT_VEC3_NEAR(Vec3::Reflect(Vec3(0, 0, 2), Vec3::back()), Vec3(0, 0, -2), kTol);
    EXPECT_VEC3_NEAR(Vec3::Reflect(Vec3(1, 0, 0), Vec3(-kHalfSqrt2, kHalfSqrt2, 0)), Vec3(0, 1, 0), kTol);

    // The length is 5, so the vector is scaled by 2/5; the next line shows that shorter vectors
    // are not stretched to the limit.
    EXPECT_VEC3_NEAR(Vec3::ClampMagnitude(Vec3(3, 0, 4), 2), Vec3(1.2f, 0, 1.6f), kTol);
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3(3, 0, 4), 10), Vec3(3, 0, 4));
    EXPECT_VEC2_NEAR(Vec2::ClampMagnitude(Vec2(0, -8), 2), Vec2(0, -2), kTol);
}

TEST(MathVec3, MoveTowardsNeverOvershoots) {
    EXPECT_VEC3_NEAR(Vec3::MoveTowards(Vec3::zero(), Vec3(0, 0, 10), 3), Vec3(0, 0, 3), kTol);
    EXPECT_EQ(Vec3::MoveTowards(Vec3(1, 1, 1), Vec3(1, 2, 1), 5), Vec3(1, 2, 1));
    // Start and target coincide, so there is no direction to normalize; the distance of 0 must be
    // handled before dividing by it.
    EXPECT_EQ(Vec3::MoveTowards(Vec3(1, 1, 1), Vec3(1, 1, 1), 0), Vec3(1, 1, 1));
    // The distance is 5, so a step of 2.5 lands on the midpoint.
    EXPECT_VEC3_NEAR(Vec3::MoveTowards(Vec3(4, 0, 0), Vec3(0, 3, 0), 2.5f), Vec3(2, 1.5f, 0), kTol);
    EXPECT_VEC2_NEAR(Vec2::MoveTowards(Vec2(0, 0), Vec2(3, 4), 10), Vec2(3, 4), kTol);
    EXPECT_VEC2_NEAR(Vec2::MoveTowards(Vec2(0, 0), Vec2(3, 4), 1), Vec2(0.6f, 0.8f), kTol);
}

TEST(MathVec3, SlerpTurnsAlongTheArcAndInterpolatesLength) {
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::right(), Vec3::forward(), 0.5f), Vec3(kHalfSqrt2, 0, kHalfSqrt2),
                     kTol);
    // Direction and length are blended separately: 45 degrees around, with length (2 + 4) / 2 = 3.
    // A straight blend would give (1, 0, 2).
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::right() * 2, Vec3::forward() * 4, 0.5f),
                     Vec3(kHalfSqrt2, 0, kHalfSqrt2) * 3, 1e-4f);
    // A third of 90 degrees is 30, hence cos 30 = sqrt(0.75) and sin 30 = 0.5.
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::right(), Vec3::up(), 1.0f / 3), Vec3(std::sqrt(0.75f), 0.5f, 0), kTol);
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::right(), Vec3::up(), -1), Vec3::right(), kTol);  // t clamped
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::right(), Vec3::up(), 2), Vec3::up(), kTol);
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::up(), Vec3::up() * 3, 0.5f), Vec3::up() * 2, kTol);

    // Halfway between opposite directions lies a unit vector perpendicular to both.
    const Vec3 opposite[] = {Vec3::up(), Vec3::right(), Vec3::forward(), Vec3(1, 2, 3).normalized()};
    // Opposite vectors fix no plane of rotation, so the checks accept any perpendicular direction
    // rather than one particular vector.
    for (const Vec3& a : opposite) {
        SCOPED_TRACE(test::Str(a));
        Vec3 mid = Vec3::Slerp(a, -a, 0.5f);
        EXPECT_NEAR(mid.magnitude(), 1.0f, kTol);
        EXPECT_NEAR(Vec3::Dot(mid, a), 0.0f, kTol);
    }
}

TEST(MathVec3, RotateTowardsLimitsTurnAndLengthChange) {
    // The turn limit is in radians, unlike the degrees that Angle returns.
    const float k30 = 30 * kDeg2Rad;
    // Turn limited, length unchanged.
    EXPECT_VEC3_NEAR(Vec3::RotateTowards(Vec3::forward(), Vec3::right(), k30, 0),
                     Vec3(0.5f, 0, std::sqrt(0.75f)), kTol);
    // Enough turn: lands on the target direction; length moves by at most the limit.
    EXPECT_VEC3_NEAR(Vec3::RotateTowards(Vec3::forward(), Vec3::right() * 3, kPi, 0.5f), Vec3::right() * 1.5f,
                     kTol);
    // With no turn allowed the length may still change, and it stops at 3 although the limit of 5
    // would permit more.
    EXPECT_VEC3_NEAR(Vec3::RotateTowards(Vec3::forward() * 2, Vec3::forward() * 3, 0, 5), Vec3::forward() * 3,
                     kTol);
    // Both limits at once.
    Vec3 r = Vec3::RotateTowards(Vec3::up() * 4, Vec3::right(), k30, 1);
    // The length goes from 4 toward 1 by at most 1, giving 3, and the direction turns 30 degrees
    // from up toward right.
    EXPECT_VEC3_NEAR(r, Vec3(0.5f, std::sqrt(0.75f), 0) * 3, kTol);
    // A zero vector grows straight toward the target.
    EXPECT_VEC3_NEAR(Vec3::RotateTowards(Vec3::zero(), Vec3(0, 0, 5), 0.1f, 2), Vec3(0, 0, 2), kTol);
    // Opposite directions still turn by exactly the limit.
    Vec3 o = Vec3::RotateTowards(Vec3::forward(), Vec3::back(), k30, 0);
    // As with Slerp, the plane of the turn is open here, so the angle and length are checked
    // instead of a fixed vector.
    EXPECT_NEAR(Vec3::Angle(Vec3::forward(), o), 30, 1e-3f);
    EXPECT_NEAR(o.magnitude(), 1, kTol);
}

TEST(MathVec3, SlerpAndRotateTowardsStayExactNearNoTurnAndAHalfTurn) {
    // 3e-6 rad short of a half turn, the short arc from up runs through +x.
    const float k30 = 30 * kDeg2Rad;
    EXPECT_VEC3_NEAR(Vec3::Slerp(Vec3::up(), Vec3(3e-6f, -1, 0), 0.5f), Vec3::right(), kTol);
    EXPECT_VEC3_NEAR(Vec3::RotateTowards(Vec3::up(), Vec3(3e-6f, -1, 0), k30, 0),
                     Vec3(0.5f, std::sqrt(0.75f), 0), kTol);

    const Vec3 dirs[] = {Vec3(1, 2, 3).normalized(), Vec3(-0.3f, 0.9f, 0.1f).normalized(),
                         Vec3(0.6f, -0.2f, 0.7f).normalized()};
    // The offsets shrink toward the point where float rounding hides the direction of the arc, so
    // a shortcut for almost parallel or opposite vectors that starts too early would fail here.
    const float offsets[] = {1e-4f, 1e-5f, 3e-6f, 1.5e-6f};
    for (const Vec3& a : dirs)
        for (float e : offsets) {
            SCOPED_TRACE(::testing::Message() << test::Str(a) << " offset " << e);
            // A unit vector perpendicular to a, so a dot product with it gives the sine of the
            // turn made in the expected direction.
            const Vec3 side = Vec3::Cross(a, Vec3(0.3f, -1, 0.2f)).normalized();
            const float halfOffsetAngle = std::atan(e) / 2;

            // Nearly opposite: 180 degrees less atan(e) apart, along the arc through `side`.
            const Vec3 opposite = -a + side * e;
            Vec3 mid = Vec3::Slerp(a, opposite, 0.5f);
            EXPECT_NEAR(mid.magnitude(), 1, kTol);
            // The midpoint is 90 degrees less half of atan(e) away from a, and the cosine of that
            // is the sine of the half offset angle.
            EXPECT_NEAR(Vec3::Dot(mid, a), std::sin(halfOffsetAngle), 1e-6f);
            EXPECT_GT(Vec3::Dot(mid, side), 0.99f);
            Vec3 r = Vec3::RotateTowards(a, opposite, k30, 0);
            EXPECT_NEAR(r.magnitude(), 1, kTol);
            // A turn of 30 degrees leaves cos 30 = sqrt(0.75) along a and about sin 30 = 0.5 along
            // side.
            EXPECT_NEAR(Vec3::Dot(r, a), std::sqrt(0.75f), kTol);
            EXPECT_GT(Vec3::Dot(r, side), 0.49f);  // toward `side`, as exactly as so small an offset allows

            // Nearly the same direction: atan(e) apart (give or take the rounding of `close`).
            const Vec3 close = a + side * e;
            // The tolerance shrinks with the offset, from 5.1e-6 at 1e-4 to 1.75e-7 at 1.5e-6. A
            // fixed 1e-5 would accept a result that had not turned at all.
            const float tol = 0.05f * e + 1e-7f;
            EXPECT_NEAR(Vec3::Dot(Vec3::Slerp(a, close, 0.5f), side), std::sin(halfOffsetAngle), tol);
            Vec3 step = Vec3::RotateTowards(a, close, e / 4, 0);  // a quarter of the way, no further
            EXPECT_NEAR(Vec3::Dot(step, side), std::sin(e / 4), tol);
        }
}

// ---------------------------------------------------------------------------------------------
// Float curves

TEST(MathFloatCurve, EmptyConstantAndLinear) {
    // A curve without keys evaluates to 0.
    EXPECT_EQ(FloatCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(FloatCurve::Constant(5).Evaluate(-100), 5.0f);
    EXPECT_EQ(FloatCurve::Constant(5).Evaluate(100), 5.0f);

    // Given either way round, the same straight line.
    for (const FloatCurve& c : {FloatCurve::Linear(0, 0, 2, 10), FloatCurve::Linear(2, 10, 0, 0)}) {
        const float ts[] = {0, 0.25f, 0.5f, 1, 1.5f, 1.9f, 2};
        // The slope is 10 / 2 = 5 whichever end is passed first, so the keys must end up in time
        // order.
        for (float t : ts) EXPECT_NEAR(c.Evaluate(t), 5 * t, 1e-4f) << t;
        EXPECT_EQ(c.Evaluate(-1), 0.0f);
        EXPECT_EQ(c.Evaluate(2.0001f), 10.0f);  // held, not extrapolated
        EXPECT_EQ(c.Evaluate(50), 10.0f);
    }
}

TEST(MathFloatCurve, HermiteUsesOutTangentOfLeftKeyAndInTangentOfRightKey) {
    // With matching tangents the cubic reproduces lines and parabolas exactly:
    //   [0, 1]: 2t        (out 2 at t=0, in 2 at t=1)
    //   [1, 3]: 3 - t     (out -1 at t=1, in -1 at t=3)
    //   [3, 5]: u - u^2 / 4 with u = t - 3   (out 1 at t=3, in 0 at t=5)
    FloatCurve c({{3, 0, -1, 1}, {0, 0, 99, 2}, {1, 2, 2, -1}, {5, 1, 0, -99}});  // unsorted on purpose
    struct Case {
        float t, v;
    };
    // Keys read time, value, in tangent, out tangent. At t = 4, u is 1 and the value is 1 - 1/4 =
    // 0.75. The times -1 and 6 hold the end values, so the tangents of 99 and -99 on the outer
    // sides must have no influence.
    const Case cases[] = {
        {0, 0},     {0.5f, 1}, {1, 2},  {2, 1}, {2.5f, 0.5f}, {3, 0}, {3.5f, 0.5f - 0.0625f},
        {4, 0.75f}, {5, 1},    {-1, 0}, {6, 1}};
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << "t=" << k.t;

    // Without tangents: smoothstep between the keys.
    FloatCurve s({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Smoothstep is 3t^2 - 2t^3, so at 0.25 it gives 0.1875 - 0.03125 = 0.15625, where a straight
    // line would give 0.25.
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-6f);
}

}  // namespace
}  // namespace eng
