// Quaternions and matrices, checked against an independent matrix model of the frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "tests/engine/core/MathTestUtil.h"

namespace eng {
namespace {

using test::RefAxisAngle;
using test::RefEuler;
using test::RefMat;

// Room for float rounding: about 170 times the spacing of floats just above 1.
constexpr float kTol = 2e-5f;
// Sine and cosine of 45 degrees, the coordinates of a unit vector halfway between two axes.
const float kHalfSqrt2 = std::sqrt(0.5f);

// q and -q are the same rotation, because the sign cancels when a vector is multiplied by q on one
// side and its inverse on the other. Tests use this to check that the sign of the input makes no
// difference.
Quat Negated(const Quat& q) {
    return {-q.x, -q.y, -q.z, -q.w};
}
// The dot product of a quaternion with itself is its squared length, which must be 1 for a pure
// rotation.
float Norm(const Quat& q) {
    return std::sqrt(Quat::Dot(q, q));
}

// ---------------------------------------------------------------------------------------------
// Turn direction and composition

TEST(Quat, PositiveTurnsFollowTheFrame) {
    struct Case {
        float degrees;
        Vec3 axis, in, out;
    };
    // Beyond the quarter turns, the rows cover a negative angle, axes that are not unit length, an
    // angle past a full turn (450 = 360 + 90) and a vector of length 2, whose length must survive.
    // A turn of 120 degrees about (1, 1, 1) cycles the axes, x to y to z.
    const Case cases[] = {
        {90, Vec3::up(), Vec3::forward(), Vec3::right()},
        {90, Vec3::up(), Vec3::right(), Vec3::back()},
        {90, Vec3::right(), Vec3::up(), Vec3::forward()},
        {90, Vec3::right(), Vec3::forward(), Vec3::down()},
        {90, Vec3::forward(), Vec3::right(), Vec3::up()},
        {-90, Vec3::up(), Vec3::forward(), Vec3::left()},
        {180, Vec3::up(), Vec3::forward(), Vec3::back()},
        {90, Vec3::up() * 7, Vec3::forward(), Vec3::right()},
        {120, Vec3(1, 1, 1), Vec3::right(), Vec3::up()},
        {450, Vec3::up(), Vec3::forward(), Vec3::right()},
        {45, Vec3::up(), Vec3::forward() * 2, Vec3(kHalfSqrt2, 0, kHalfSqrt2) * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " about " << test::Str(c.axis));
        Quat q = Quat::AngleAxis(c.degrees, c.axis);
        EXPECT_NEAR(Norm(q), 1, 1e-6f);
        EXPECT_VEC3_NEAR(q * c.in, c.out, kTol);
        // The inverse must carry the result back, which also catches a wrong sign that a half turn
        // alone would hide.
        EXPECT_VEC3_NEAR(q.inverse() * c.out, c.in, kTol);
    }
    // A zero axis gives no direction to turn about, so the result is exactly the identity.
    EXPECT_EQ(Quat::AngleAxis(30, Vec3::zero()), Quat::identity());
}

// Compares whole rotations instead of single vectors, for axes of any length and for angles below
// zero and past a half turn.
TEST(Quat, AngleAxisMatchesRodrigues) {
    const float angles[] = {-170, -33, 10, 75, 200};
    const Vec3 axes[] = {{1, 2, 3}, {-1, 0.5f, 0}, {0, -1, 4}};
    for (float a : angles)
        for (const Vec3& k : axes) {
            SCOPED_TRACE(::testing::Message() << a << " about " << test::Str(k));
            EXPECT_ROTATION_MATCHES(Quat::AngleAxis(a, k), RefAxisAngle(a, k.x, k.y, k.z), kTol);
        }
}

TEST(Quat, ProductsComposeRightToLeft) {
    Quat yaw = Quat::AngleAxis(90, Vec3::up()), pitch = Quat::AngleAxis(90, Vec3::right());
    // pitch first (up -> forward), then yaw (forward -> right).
    EXPECT_VEC3_NEAR((yaw * pitch) * Vec3::up(), Vec3::right(), kTol);
    // yaw first (up stays), then pitch (up -> forward).
    EXPECT_VEC3_NEAR((pitch * yaw) * Vec3::up(), Vec3::forward(), kTol);

    Quat a = Quat::AngleAxis(40, Vec3(1, 2, -1)), b = Quat::AngleAxis(-110, Vec3(0, 1, 3));
    // The matrices are multiplied in the same order as the quaternions, so a swapped product would
    // show: these two turns have different axes and don't commute.
    EXPECT_ROTATION_MATCHES(a * b, RefAxisAngle(40, 1, 2, -1) * RefAxisAngle(-110, 0, 1, 3), kTol);
    Quat c = a;
    // Compound assignment must append b on the right, giving a * b and not b * a. It works on a
    // copy because a is needed again below.
    c *= b;
    EXPECT_ROTATION_MATCHES(c, RefAxisAngle(40, 1, 2, -1) * RefAxisAngle(-110, 0, 1, 3), kTol);
    EXPECT_ROTATION_MATCHES(a * a.inverse(), RefMat{}, kTol);
}

TEST(Quat, ToAngleAxisRecoversTheTurn) {
    float degrees = -1;
    Vec3 axis;
    Quat::AngleAxis(70, Vec3(0, 0, -2)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70, 1e-3f);
    // The axis comes back at unit length, although (0, 0, -2) went in.
    EXPECT_VEC3_NEAR(axis, Vec3::back(), kTol);
    // The negated quaternion is the same turn.
    Negated(Quat::AngleAxis(70, Vec3::up())).ToAngleAxis(degrees, axis);
    // Here w is -cos(35). Taken as it stands, that would read as 290 degrees about down, so the
    // sign has to be settled before the angle is taken.
    EXPECT_NEAR(degrees, 70, 1e-3f);
    EXPECT_VEC3_NEAR(axis, Vec3::up(), kTol);
    Quat::identity().ToAngleAxis(degrees, axis);
    // A zero turn has no axis of its own; the convention is right with an angle of exactly 0.
    EXPECT_EQ(degrees, 0);
    EXPECT_EQ(axis, Vec3::right());
}

// ---------------------------------------------------------------------------------------------
// Euler angles

struct EulerCase {
    Vec3 in;        // as given
    Vec3 readback;  // the canonical angles eulerAngles() reports
};

// Readback values worked out by hand from R = Ry * Rx * Rz: pitch within (-90, 90) reads back as
// the inputs brought into [0, 360); a pitch beyond 90 flips to 180 - pitch with yaw and roll turned
// by 180; at a pole roll reads 0 and yaw carries yaw - roll (pitch +90) or yaw + roll (pitch -90).
const EulerCase kEulerCases[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{30, 0, 0}, {30, 0, 0}},
    {{0, 45, 0}, {0, 45, 0}},
    {{0, 0, 60}, {0, 0, 60}},
    {{30, 45, 60}, {30, 45, 60}},
    {{-30, -45, -60}, {330, 315, 300}},
    {{10, 370, 725}, {10, 10, 5}},
    {{-400, -190, 400}, {320, 170, 40}},
    {{89.5f, 20, 10}, {89.5f, 20, 10}},
    {{-89.5f, 200, 300}, {270.5f, 200, 300}},
    {{120, 0, 0}, {60, 180, 180}},
    {{180, 30, 0}, {0, 210, 180}},
    {{90, 0, 0}, {90, 0, 0}},
    {{90, 30, 40}, {90, 350, 0}},
    {{90, 100, 10}, {90, 90, 0}},
    {{-90, 30, 40}, {270, 70, 0}},
    {{270, 30, 40}, {270, 70, 0}},
    {{-90, -100, 10}, {270, 270, 0}},
    {{450, 0, 90}, {90, 270, 0}},
};

TEST(QuatEuler, MatchesFixedAxisZThenXThenY) {
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(test::Str(c.in));
        Quat q = Quat::Euler(c.in);
        EXPECT_NEAR(Norm(q), 1, 1e-6f);
        // The first check uses the reference matrix and the next one composes three engine turns,
        // so a fault shared by Euler and AngleAxis would still show against the reference.
        EXPECT_ROTATION_MATCHES(q, RefEuler(c.in.x, c.in.y, c.in.z), kTol);
        // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y, all
        // about fixed axes.
        Quat composed = Quat::AngleAxis(c.in.y, Vec3::up()) * Quat::AngleAxis(c.in.x, Vec3::right()) *
                        Quat::AngleAxis(c.in.z, Vec3::forward());
        // Angle ignores the overall sign, so q and composed may differ by a factor of -1.
        EXPECT_NEAR(Quat::Angle(q, composed), 0, 1e-3f);
    }
}

TEST(QuatEuler, ReadbackIsCanonicalAndGivesTheSameRotation) {
    // Compares around the circle, so a readback of 359.999 matches an expected 0.
    auto near360 = [](float a, float b) { return std::fabs(DeltaAngle(a, b)) <= 2e-3f; };
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(test::Str(c.in));
        // Two rows traced: {90, 30, 40} is at a pole, so yaw becomes 30 - 40 = -10, read as 350,
        // and roll 0. {120, 0, 0} flips to pitch 180 - 120 = 60, with yaw and roll both 180.
        Vec3 e = Quat::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs its own check, because near360 would accept 360 or -0.001 in place
            // of 0.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_PRED2(near360, e[i], c.readback[i]) << "component " << i << " of " << test::Str(e);
        }
        // Feeding the readback in again gives the original rotation.
        EXPECT_ROTATION_MATCHES(Quat::Euler(e), RefEuler(c.in.x, c.in.y, c.in.z), 1e-4f);
    }
}

TEST(QuatEuler, ReadbackOfArbitraryRotationsRebuildsThem) {
    // Includes rotations a hair away from the poles, where the decomposition is least stable.
    const float pitches[] = {-89.99f, -89.9f, -60, 0, 45, 89.7f, 89.9f, 89.99f, 90.01f, 135};
    const float yaws[] = {-170, 5, 95};
    const float rolls[] = {-45, 0, 30};
    for (float x : pitches)
        for (float y : yaws)
            for (float z : rolls) {
                SCOPED_TRACE(::testing::Message() << x << ", " << y << ", " << z);
                Vec3 e = Quat::Euler(x, y, z).eulerAngles();
                // Only the rotations are compared, not the angles: near a pole, yaw and roll can
                // trade against each other with hardly any change to the rotation, and pitches
                // past 90 read back as different angles anyway. The tolerance is wider for the
                // same reason.
                EXPECT_ROTATION_MATCHES(Quat::Euler(e), RefEuler(x, y, z), 2e-4f);
            }
}

// ---------------------------------------------------------------------------------------------
// Building rotations from directions

struct RefBasis {
    // Unit length and at right angles to each other when filled by RefLookBasis.
    Vec3 right, up, forward;
};

// Gram-Schmidt in doubles: forward normalised, up the hint with its forward part removed, and
// right = up x forward in this frame.
RefBasis RefLookBasis(const Vec3& forward, const Vec3& hint) {
    // Working in doubles keeps the rounding of the reference far below the float tolerances it is
    // compared under.
    double f[3] = {forward.x, forward.y, forward.z}, h[3] = {hint.x, hint.y, hint.z};
    double fn = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& v : f) v /= fn;
    // d is how far the hint reaches along forward. For forward (1, 1, 0) and hint (0.3, -1, 0.2),
    // d is about -0.495, and taking d * f away leaves (0.65, -0.65, 0.2), which is at right angles
    // to forward.
    double d = h[0] * f[0] + h[1] * f[1] + h[2] * f[2];
    double u[3] = {h[0] - d * f[0], h[1] - d * f[1], h[2] - d * f[2]};
    // This length is zero when the hint is parallel to forward, and the division below would then
    // give NaN. Callers must pass a hint that is off the forward line; parallel hints are tested
    // in DegenerateInput without this helper.
    double un = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& v : u) v /= un;
    // With up = (0, 1, 0) and forward = (0, 0, 1) this gives (1, 0, 0). The reversed product would
    // point left.
    double r[3] = {u[1] * f[2] - u[2] * f[1], u[2] * f[0] - u[0] * f[2], u[0] * f[1] - u[1] * f[0]};
    auto v3 = [](const double* p) { return Vec3(float(p[0]), float(p[1]), float(p[2])); };
    return {v3(r), v3(u), v3(f)};
}

TEST(QuatLook, ForwardFollowsAndUpLeansTowardTheHint) {
    struct Case {
        Vec3 forward, hint;
    };
    // The hints include some that are not at right angles to forward, some of other lengths and
    // some that point mostly downward; up has to follow each of them.
    const Case cases[] = {
        {Vec3::forward(), Vec3::up()},
        {Vec3::right(), Vec3::up()},
        {Vec3::back(), Vec3::up()},
        {Vec3(1, 2, 3), Vec3::up()},
        {Vec3(0, -3, 0.1f), Vec3::up()},
        {Vec3(-2, 0.5f, -1), Vec3(0, 5, 0)},
        {Vec3::forward(), Vec3::right()},
        {Vec3(1, 1, 0), Vec3(0.3f, -1, 0.2f)},
        {Vec3::up(), Vec3::forward()},
        {Vec3::up(), Vec3::right()},
        {Vec3::up(), Vec3(1, 0, 1)},
        {Vec3::up() * 3, Vec3(-4, 0, 3)},
        {Vec3::down(), Vec3::back()},
        // Turns of more than 120 degrees, about axes near each of x, y and z in turn.
        {Vec3(0, -0.3f, -1), Vec3(0, -1, 0.3f)},
        {Vec3(0.3f, 0, -1), Vec3::up()},
        {Vec3(0.1f, 0, 1), Vec3(0.3f, -1, 0)},
        {Vec3(-1, 0.5f, -0.2f), Vec3(0.4f, -1, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::Str(c.forward) + " hint " + test::Str(c.hint));
        // Past 120 degrees the trace of a rotation matrix, 1 + 2 cos(angle), is negative.
        // Conversions from a matrix to a quaternion commonly change formula there, choosing one by
        // the largest diagonal entry, hence the rows with large turns about different axes.
        Quat q = Quat::LookRotation(c.forward, c.hint);
        EXPECT_NEAR(Norm(q), 1, 1e-5f);
        RefBasis expected = RefLookBasis(c.forward, c.hint);
        // Forward alone leaves the roll about it open. Up settles that, and right confirms the
        // handedness.
        EXPECT_VEC3_NEAR(q.forward(), expected.forward, kTol);
        EXPECT_VEC3_NEAR(q.up(), expected.up, kTol);
        EXPECT_VEC3_NEAR(q.right(), expected.right, kTol);
    }
}

TEST(QuatLook, HintAlmostAlongForward) {
    // The hint is off forward by tiny angles: forward must stay exact and up must still lean toward
    // the hint (within the rounding such a small angle allows).
    const Vec3 hint = Vec3(1, 2, -3).normalized();
    // Side is a unit vector at right angles to the hint, so adding side * e tilts forward by
    // almost exactly e radians; 1e-3 is about 0.057 degrees.
    const Vec3 side = Vec3::Cross(hint, Vec3(0.3f, -1, 0.2f)).normalized();
    const float offsets[] = {1e-3f, 1e-4f, 3e-5f, 1e-5f, 4e-6f, 2e-6f};
    for (float e : offsets) {
        SCOPED_TRACE(e);
        const Vec3 f = hint + side * e;
        Quat q = Quat::LookRotation(f, hint);
        // The reference is built from the already rounded f, so the rounding in hint + side * e is
        // not counted against LookRotation.
        RefBasis expected = RefLookBasis(f, hint);
        EXPECT_VEC3_NEAR(q.forward(), expected.forward, 1e-6f);
        // A dot product of 0.99 allows up to be about 8 degrees off. With an offset of 2e-6, only
        // a few dozen float steps separate f from the hint, so the direction of up can't be
        // sharper.
        EXPECT_GT(Vec3::Dot(q.up(), expected.up), 0.99f);
    }
}

TEST(QuatLook, DegenerateInput) {
    EXPECT_EQ(Quat::LookRotation(Vec3::zero()), Quat::identity());
    // This forward is about 1.4e-6 long, which counts as zero even though it has a direction.
    EXPECT_EQ(Quat::LookRotation(Vec3(1e-6f, 0, -1e-6f), Vec3::right()), Quat::identity());
    // Leaving the hint out must behave as an upright look along +z, which is no turn at all.
    EXPECT_ROTATION_MATCHES(Quat::LookRotation(Vec3::forward()), RefMat{}, kTol);

    // Forward parallel to the hint: the shortest turn from +z.
    EXPECT_ROTATION_MATCHES(Quat::LookRotation(Vec3::up(), Vec3::up()), RefAxisAngle(-90, 1, 0, 0), kTol);
    EXPECT_ROTATION_MATCHES(Quat::LookRotation(Vec3::down() * 2, Vec3::up()), RefAxisAngle(90, 1, 0, 0),
                            kTol);
    // The hint is twice the forward vector and so gives no up direction. The shortest turn from +z
    // to (1, 0, 1) is a yaw of 45 degrees.
    EXPECT_ROTATION_MATCHES(Quat::LookRotation(Vec3(1, 0, 1), Vec3(2, 0, 2)), RefAxisAngle(45, 0, 1, 0),
                            kTol);
    // A zero hint is handled like a parallel one.
    EXPECT_ROTATION_MATCHES(Quat::LookRotation(Vec3::forward(), Vec3::zero()), RefMat{}, kTol);
    // Back is opposite to +z, so half turns about many axes are equally short. The test therefore
    // asks only for the right forward and unit length, not for a particular up.
    Quat back = Quat::LookRotation(Vec3::back(), Vec3::forward());
    EXPECT_VEC3_NEAR(back.forward(), Vec3::back(), kTol);
    EXPECT_NEAR(Norm(back), 1, 1e-5f);
}

TEST(QuatFromTo, TakesFromOntoToByTheShortestTurn) {
    struct Case {
        Vec3 from, to;
    };
    // Apart from plain turns, the rows hold directions of unequal length, almost equal ones,
    // exactly opposite ones, where the turn axis is not determined, and one pair just short of
    // opposite.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()},    {Vec3::up(), Vec3(1, 1, 0)},
        {Vec3(1, 2, 3), Vec3(-2, 0.5f, 1)},  {Vec3::right() * 5, Vec3::up() * 0.2f},
        {Vec3(1, 1, 1), Vec3(1, 1, 1.001f)}, {Vec3::forward(), Vec3::back()},
        {Vec3::up(), Vec3::down()},          {Vec3::right(), Vec3::left() * 3},
        {Vec3(1, 2, 3), Vec3(-1, -2, -3)},   {Vec3(0, 1, 1e-4f), Vec3(0, -1, 0)},
        {Vec3::up(), Vec3::up() * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(test::Str(c.from) + " -> " + test::Str(c.to));
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Norm(q), 1, 1e-5f);
        // A rotation keeps lengths, so both sides are normalised before they are compared.
        EXPECT_VEC3_NEAR(q * c.from.normalized(), c.to.normalized(), 1e-4f);
        // Shortest: the turn is exactly the angle between the directions.
        double a[3] = {c.from.x, c.from.y, c.from.z}, b[3] = {c.to.x, c.to.y, c.to.z};
        double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]),
               lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
        // Rounding can push the cosine of parallel or opposite directions just past 1 or -1, where
        // acos gives NaN, so it is clamped first.
        double expected = std::acos(std::fmax(-1.0, std::fmin(1.0, dot / (la * lb)))) * 180 / test::kRefPi;
        // Angle reports 0 for turns under roughly 0.16 degrees. From (1, 1, 1) to (1, 1, 1.001) is
        // about 0.027 degrees, so the tolerance has to be wider than that.
        EXPECT_NEAR(Quat::Angle(Quat::identity(), q), expected, 0.05);
    }
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_EQ(Quat::FromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

// ---------------------------------------------------------------------------------------------
// Interpolation and angles between rotations

TEST(QuatAngle, IsTheTurnBetweenRotations) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    const Quat y90 = Quat::AngleAxis(90, Vec3::up());
    const Case cases[] = {
        {Quat::identity(), Quat::identity(), 0},
        {Quat::identity(), y90, 90},
        {y90, Quat::identity(), 90},
        {Quat::identity(), Quat::AngleAxis(180, Vec3(1, 2, 3)), 180},
        {Quat::identity(), Quat::AngleAxis(270, Vec3::right()), 90},  // the short way round
        {Quat::identity(), Negated(y90), 90},
        {y90, Negated(y90), 0},
        {y90, Quat::AngleAxis(30, Vec3::up()), 60},
        {Quat::identity(), Quat::AngleAxis(0.05f, Vec3::up()), 0},  // dot above 1 - 1e-6
        {Quat::identity(), Quat::AngleAxis(1, Vec3::up()), 1},
    };
    // The tolerance of 0.02 is below the 0.05 degree turn in the table, so that row passes only if
    // Angle really snaps such a small turn to 0.
    for (const Case& c : cases) EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 2e-2f) << c.degrees;
    // Slightly denormalised inputs must not produce NaN.
    Quat big{0, 0, 0, 1.0000001f};
    // The dot product here is slightly above 1, outside the domain of acos.
    EXPECT_EQ(Quat::Angle(big, big), 0.0f);
}

TEST(QuatInterpolate, SlerpAndLerpClampAndTakeTheShortArc) {
    const Quat a = Quat::identity(), b = Quat::AngleAxis(90, Vec3::up());
    // Both functions have the same signature, so one loop over function pointers runs the shared
    // checks. At t = 0.5 the two agree by symmetry, which is why a single expected value serves
    // both.
    for (auto interp : {&Quat::Slerp, &Quat::Lerp}) {
        EXPECT_VEC3_NEAR(interp(a, b, 0.5f) * Vec3::forward(), Vec3(kHalfSqrt2, 0, kHalfSqrt2), kTol);
        // Negated(b) has a negative dot product with a. Blending without flipping a sign would go
        // the long way and end up 135 degrees to the other side.
        EXPECT_VEC3_NEAR(interp(a, Negated(b), 0.5f) * Vec3::forward(), Vec3(kHalfSqrt2, 0, kHalfSqrt2),
                         kTol);
        // Values of t below 0 stop at a, and values above 1 stop at b.
        EXPECT_ROTATION_MATCHES(interp(a, b, -1), RefMat{}, kTol);
        EXPECT_ROTATION_MATCHES(interp(a, b, 0), RefMat{}, kTol);
        EXPECT_ROTATION_MATCHES(interp(a, b, 1), RefAxisAngle(90, 0, 1, 0), kTol);
        EXPECT_ROTATION_MATCHES(interp(a, b, 3), RefAxisAngle(90, 0, 1, 0), kTol);
    }
    // Slerp turns at a constant rate.
    const Quat wide = Quat::AngleAxis(170, Vec3(1, 1, 0));
    // A wide turn tells the two apart: at t = 0.25 slerp must reach 42.5 degrees, where a
    // normalised lerp would reach only about 36.
    const float ts[] = {0.1f, 0.25f, 0.6f, 0.9f};
    for (float t : ts)
        EXPECT_ROTATION_MATCHES(Quat::Slerp(a, wide, t), RefAxisAngle(170 * t, 1, 1, 0), 1e-4f);
    // Without the clamp, t = 2 carries on past b at the same rate: 2 * 90 = 180 degrees.
    EXPECT_ROTATION_MATCHES(Quat::SlerpUnclamped(a, b, 2), RefAxisAngle(180, 0, 1, 0), 1e-4f);
    // Nearly equal rotations.
    const Quat c = Quat::AngleAxis(1, Vec3::up());
    // The usual slerp formula divides by the sine of the angle between the quaternions, which is
    // half the turn: here sin(0.5 degrees), about 0.0087.
    EXPECT_ROTATION_MATCHES(Quat::Slerp(a, c, 0.5f), RefAxisAngle(0.5, 0, 1, 0), kTol);
}

TEST(QuatInterpolate, RotateTowardsStopsAtTheTarget) {
    // The two are 90 degrees apart about one axis, so each result can be read as a plain angle: 10
    // + 30 = 40. A step of 90 lands on the target and 500 must not overshoot it.
    const Quat from = Quat::AngleAxis(10, Vec3::right()), to = Quat::AngleAxis(100, Vec3::right());
    EXPECT_ROTATION_MATCHES(Quat::RotateTowards(from, to, 30), RefAxisAngle(40, 1, 0, 0), 1e-4f);
    EXPECT_ROTATION_MATCHES(Quat::RotateTowards(from, to, 90), RefAxisAngle(100, 1, 0, 0), 1e-4f);
    EXPECT_ROTATION_MATCHES(Quat::RotateTowards(from, to, 500), RefAxisAngle(100, 1, 0, 0), 1e-4f);
    EXPECT_ROTATION_MATCHES(Quat::RotateTowards(from, to, 0), RefAxisAngle(10, 1, 0, 0), 1e-4f);
    // With no distance to cover, the fraction step / distance would divide by zero, so equal
    // rotations need care.
    EXPECT_ROTATION_MATCHES(Quat::RotateTowards(from, from, 5), RefAxisAngle(10, 1, 0, 0), 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Matrices

struct TrsCase {
    // Translation, Euler angles in degrees, scale, and the point to be mapped.
    Vec3 t, euler, s, p;
};
// The rows grow from the identity to a pure yaw, then uneven scale, then a pitch at the pole with
// a mirrored x axis.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}},
    {{5, -2, 1}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}},
    {{1, 2, 3}, {30, -45, 60}, {2, 0.5f, 3}, {-1, 4, 0.25f}},
    {{-10, 0, 7}, {90, 10, 0}, {-1, 2, 2}, {3, 3, -3}},
};

TEST(Mat4, TrsMapsPointsAsScaleThenRotateThenTranslate) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(test::Str(c.euler));
        Mat4 m = Mat4::TRS(c.t, Quat::Euler(c.euler), c.s);
        // Scale acts along the object's own axes before the turn. Second row: (0, 0, 1) yawed by
        // 90 degrees is (1, 0, 0), and adding (5, -2, 1) gives (6, -2, 1).
        Vec3 expected = c.t + RefEuler(c.euler.x, c.euler.y, c.euler.z) * Vec3::Scale(c.s, c.p);
        EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(c.p), expected, 1e-4f);
        // The last row of a TRS matrix is 0, 0, 0, 1, so w is 1 and the divide changes nothing.
        EXPECT_VEC3_NEAR(m.MultiplyPoint(c.p), expected, 1e-4f);
        // Vectors are directions: scale and rotation apply, translation doesn't.
        EXPECT_VEC3_NEAR(m.MultiplyVector(c.p), expected - c.t, 1e-4f);
        // The same transform built from its parts.
        Mat4 parts = Mat4::Translate(c.t) * Mat4::Rotate(Quat::Euler(c.euler)) * Mat4::Scale(c.s);
        EXPECT_VEC3_NEAR(parts.MultiplyPoint3x4(c.p), expected, 1e-4f);
    }
}

TEST(Mat4, InverseUndoesTrs) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(test::Str(c.euler));
        Mat4 m = Mat4::TRS(c.t, Quat::Euler(c.euler), c.s);
        Mat4 inv = m.inverse();
        EXPECT_VEC3_NEAR(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(c.p)), c.p, 1e-4f);
        // Checks all 16 entries, including the bottom row that MultiplyPoint3x4 leaves out.
        Mat4 id = m * inv;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], Mat4::Identity().m[i], 1e-5f) << i;
    }
    // A zero scale flattens space and can't be undone; the answer is the identity, not infinities.
    EXPECT_EQ(Mat4::Scale(Vec3(0, 1, 1)).inverse(), Mat4::Identity());
    Mat4 t = Mat4::Translate(Vec3(1, 2, 3)).inverse();
    EXPECT_VEC3_NEAR(t.MultiplyPoint3x4(Vec3::zero()), Vec3(-1, -2, -3), 1e-6f);
}

TEST(Mat4, RotateAgreesWithQuaternion) {
    const Quat qs[] = {Quat::identity(), Quat::AngleAxis(90, Vec3::up()), Quat::Euler(20, -130, 75),
                       Quat::AngleAxis(-200, Vec3(3, -1, 2))};
    const Vec3 vs[] = {Vec3::right(), Vec3::up(), Vec3::forward(), Vec3(1, -2, 0.5f)};
    for (const Quat& q : qs) {
        Mat4 m = Mat4::Rotate(q);
        // Matrix and quaternion must agree on handedness and order, not just on the size of the
        // turn.
        for (const Vec3& v : vs) EXPECT_VEC3_NEAR(m.MultiplyVector(v), q * v, 1e-5f);
        // A rotation's inverse is its transpose.
        Mat4 inv = m.inverse(), tr = m.transpose();
        // This holds only because Rotate has no scale in it.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(inv.m[i], tr.m[i], 1e-5f) << i;
    }
    // Column-major storage: the translation lives in the last column.
    Mat4 t = Mat4::Translate(Vec3(4, 5, 6));
    // Column 3 starts at index 3 * 4 = 12. The arguments of at() are row, then column, so at(1, 3)
    // is the y translation.
    EXPECT_EQ(t.m[12], 4);
    EXPECT_EQ(t.at(1, 3), 5);
}

TEST(Mat4, MultiplyPointDividesByW) {
    Mat4 m;
    m.at(3, 3) = 2;
    m.at(3, 2) = 1;  // w = z + 2
    // With z = 2, w is 2 + 2 = 4, and (2, 4, 2) / 4 = (0.5, 1, 0.5).
    EXPECT_VEC3_NEAR(m.MultiplyPoint(Vec3(2, 4, 2)), Vec3(0.5f, 1, 0.5f), 1e-6f);
    // The 3x4 form skips the bottom row, so the point comes back undivided.
    EXPECT_VEC3_NEAR(m.MultiplyPoint3x4(Vec3(2, 4, 2)), Vec3(2, 4, 2), 1e-6f);
}

}  // namespace
}  // namespace eng
