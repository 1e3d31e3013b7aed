// Comparison helpers and an independent double-precision rotation model for the math tests.
//
// The reference rotations are plain 3x3 matrices built from the frame's conventions (a positive
// turn about +y takes +z toward +x, about +x takes +y toward +z, about +z takes +x toward +y), so
// the engine's quaternion code is checked against something it does not share code with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace eng::test {

inline std::string Str(const Vec3& v) {
    std::ostringstream s;
    s.precision(9);
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

inline ::testing::AssertionResult Vec3Near(const char* actualExpr, const char* expectedExpr, const char*,
                                           const Vec3& actual, const Vec3& expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualExpr << " = " << Str(actual) << "\n  expected "
                                         << expectedExpr << " = " << Str(expected) << " within " << tolerance;
}

inline ::testing::AssertionResult Vec2Near(const char* actualExpr, const char* expectedExpr, const char*,
                                           const Vec2& actual, const Vec2& expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actualExpr << " = (" << actual.x << ", " << actual.y << ")\n  expected " << expectedExpr
           << " = (" << expected.x << ", " << expected.y << ")";
}

#define EXPECT_VEC3_NEAR(actual, expected, tol) \
    EXPECT_PRED_FORMAT3(::eng::test::Vec3Near, actual, expected, tol)
#define EXPECT_VEC2_NEAR(actual, expected, tol) \
    EXPECT_PRED_FORMAT3(::eng::test::Vec2Near, actual, expected, tol)

// Row-major 3x3 rotation matrix in doubles.
struct RefMat {
    double a[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    RefMat operator*(const RefMat& o) const {
        RefMat r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.a[i][j] = a[i][0] * o.a[0][j] + a[i][1] * o.a[1][j] + a[i][2] * o.a[2][j];
        return r;
    }
    Vec3 operator*(const Vec3& v) const {
        return {static_cast<float>(a[0][0] * v.x + a[0][1] * v.y + a[0][2] * v.z),
                static_cast<float>(a[1][0] * v.x + a[1][1] * v.y + a[1][2] * v.z),
                static_cast<float>(a[2][0] * v.x + a[2][1] * v.y + a[2][2] * v.z)};
    }
};

inline constexpr double kRefPi = 3.14159265358979323846;

// Rodrigues' formula: R = cos I + sin [k]x + (1 - cos) k k^T for a unit axis k.
inline RefMat RefAxisAngle(double degrees, double kx, double ky, double kz) {
    double n = std::sqrt(kx * kx + ky * ky + kz * kz);
    kx /= n, ky /= n, kz /= n;
    double t = degrees * kRefPi / 180.0, c = std::cos(t), s = std::sin(t), u = 1 - c;
    RefMat r;
    r.a[0][0] = c + kx * kx * u, r.a[0][1] = kx * ky * u - kz * s, r.a[0][2] = kx * kz * u + ky * s;
    r.a[1][0] = ky * kx * u + kz * s, r.a[1][1] = c + ky * ky * u, r.a[1][2] = ky * kz * u - kx * s;
    r.a[2][0] = kz * kx * u - ky * s, r.a[2][1] = kz * ky * u + kx * s, r.a[2][2] = c + kz * kz * u;
    return r;
}

// Euler angles in degrees about the fixed axes z, then x, then y.
inline RefMat RefEuler(double x, double y, double z) {
    return RefAxisAngle(y, 0, 1, 0) * RefAxisAngle(x, 1, 0, 0) * RefAxisAngle(z, 0, 0, 1);
}

// Expects the rotation q to map the basis exactly as the reference matrix does.
#define EXPECT_ROTATION_MATCHES(q, ref, tol)                                                 \
    do {                                                                                     \
        EXPECT_VEC3_NEAR((q) * ::eng::Vec3::right(), (ref) * ::eng::Vec3::right(), tol);     \
        EXPECT_VEC3_NEAR((q) * ::eng::Vec3::up(), (ref) * ::eng::Vec3::up(), tol);           \
        EXPECT_VEC3_NEAR((q) * ::eng::Vec3::forward(), (ref) * ::eng::Vec3::forward(), tol); \
    } while (0)

}  // namespace eng::test
