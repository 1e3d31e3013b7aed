/*
 * Checks the rotations about the X, Y and Z axes in two ways: first against exact results for
 * quarter and half turns, in degrees and in radians, then against the engine's own quaternions at
 * uneven angles. The first test fixes where each component goes, and the second fixes the
 * direction of turn.
 */
#include "game/player/Vector3Extension.h"

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"

namespace {

using eng::Vec3;
using Rotate = Vec3 (*)(const Vec3&, float);

// The tolerance absorbs float rounding: the cosine of 90 degrees in radians does not come out as
// exactly zero.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(Vector3Extension, RotationsAboutEachAxisInDegreesAndRadians) {
    struct Case {
        const char* name;
        Rotate deg;
        Rotate rad;
        float angle;
        Vec3 expected;  // of (1, 2, 3)
    };
    // The components 1, 2 and 3 differ in size, so a swapped axis or a wrong sign shows. Y 90 maps
    // (x, y, z) to (-z, y, x), giving (-3, 2, 1).
    const Case cases[] = {
        {"Y 90", Vector3Extension::RotateFromY_Deg, Vector3Extension::RotateFromY_Rad, 90, {-3, 2, 1}},
        {"Y -90", Vector3Extension::RotateFromY_Deg, Vector3Extension::RotateFromY_Rad, -90, {3, 2, -1}},
        {"Y 180", Vector3Extension::RotateFromY_Deg, Vector3Extension::RotateFromY_Rad, 180, {-1, 2, -3}},
        {"X 90", Vector3Extension::RotateFromX_Deg, Vector3Extension::RotateFromX_Rad, 90, {1, 3, -2}},
        {"X -90", Vector3Extension::RotateFromX_Deg, Vector3Extension::RotateFromX_Rad, -90, {1, -3, 2}},
        {"Z 90", Vector3Extension::RotateFromZ_Deg, Vector3Extension::RotateFromZ_Rad, 90, {-2, 1, 3}},
        {"Z -90", Vector3Extension::RotateFromZ_Deg, Vector3Extension::RotateFromZ_Rad, -90, {2, -1, 3}},
        {"Z 0", Vector3Extension::RotateFromZ_Deg, Vector3Extension::RotateFromZ_Rad, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the failing line itself lies in the shared
        // helper.
        SCOPED_TRACE(c.name);
        ExpectNear(c.deg({1, 2, 3}, c.angle), c.expected);
        ExpectNear(c.rad({1, 2, 3}, c.angle * eng::kPi / 180.0f), c.expected);
    }
}

// The Y and X forms turn against the engine's sense about their axes (the Y form counter-clockwise
// seen from above, which is what makes a positive joystick turn a turn to the left); the Z form turns
// with it.
TEST(Vector3Extension, SenseOfEachFormAgainstTheEngineRotations) {
    const Vec3 v{0.3f, -1.2f, 2.5f};
    // At these angles sine and cosine both contribute, and 137 goes past a quarter turn, where the
    // cosine is negative.
    for (float angle : {25.0f, 137.0f, -60.0f}) {
        SCOPED_TRACE(angle);
        ExpectNear(Vector3Extension::RotateFromY_Deg(v, angle), eng::Quat::AngleAxis(-angle, Vec3::up()) * v);
        ExpectNear(Vector3Extension::RotateFromX_Deg(v, angle),
                   eng::Quat::AngleAxis(-angle, Vec3::right()) * v);
        ExpectNear(Vector3Extension::RotateFromZ_Deg(v, angle),
                   eng::Quat::AngleAxis(angle, Vec3::forward()) * v);
    }
}

}  // namespace
