// 4x4 matrix of 32-bit floats, column-major (m[col * 4 + row]); used for bind poses and drawing.
#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace eng {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translate(const Vec3& t);
    static Mat4 Scale(const Vec3& s);
    static Mat4 Rotate(const Quat& q);
    // Translation * rotation * scale.
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& b) const;
    bool operator==(const Mat4&) const = default;

    // Full projective transform of a point (divides by w).
    Vec3 MultiplyPoint(const Vec3& p) const;
    // Affine transform of a point (ignores the bottom row).
    Vec3 MultiplyPoint3x4(const Vec3& p) const;
    // Transform of a direction (no translation).
    Vec3 MultiplyVector(const Vec3& v) const;

    Mat4 transpose() const;
    // The inverse; a singular matrix gives the identity.
    Mat4 inverse() const;
};

}  // namespace eng
