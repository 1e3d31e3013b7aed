// Rotations as unit quaternions in the left-handed, y-up frame.
//
// A positive turn about +y takes +z toward +x (clockwise seen from above). Products compose right to
// left: (a * b) * v turns v by b first, then by a. Euler angles are degrees applied about the fixed
// axes z, then x, then y, so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, fwd).
// Reading Euler angles back gives each angle in [0, 360); at the poles (pitch of +-90 degrees) the
// roll z reads as 0 and the yaw carries the whole turn about the vertical.
#pragma once

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Vec3.h"

namespace eng {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    constexpr bool operator==(const Quat&) const = default;

    Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quat& operator*=(const Quat& b) { return *this = *this * b; }

    // Rotates a vector.
    Vec3 operator*(const Vec3& v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }

    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-15f) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    // The inverse of a unit rotation (its conjugate, divided by the squared norm for safety).
    Quat inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n < 1e-30f) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }

    Vec3 forward() const { return *this * Vec3::forward(); }
    Vec3 up() const { return *this * Vec3::up(); }
    Vec3 right() const { return *this * Vec3::right(); }

    // A turn of `degrees` about `axis` (normalised here; a zero axis gives the identity).
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Angle in degrees and unit axis of this rotation (axis (1,0,0) for the identity).
    void ToAngleAxis(float& degrees, Vec3& axis) const;

    // Euler angles in degrees about the fixed axes z, then x, then y.
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    // The Euler angles of this rotation, each in [0, 360).
    Vec3 eulerAngles() const;

    // The rotation whose forward is `forward` and whose up leans toward `upHint`.
    // A zero (length <= 1e-5) forward gives the identity. A forward parallel to the hint gives the
    // shortest turn from +z to forward.
    static Quat LookRotation(const Vec3& forward, const Vec3& upHint = Vec3::up());

    // The shortest turn taking direction `from` to direction `to`.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    // Turns `from` toward `to` by at most maxDegrees.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

    // Angle in degrees between two rotations: 2 acos(min(|dot|, 1)), and 0 when the dot exceeds 1 - 1e-6.
    static float Angle(const Quat& a, const Quat& b);
};

}  // namespace eng
