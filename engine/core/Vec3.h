// Vector of three 32-bit floats in the world frame: left-handed, y up, +z forward, +x right.
#pragma once

#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector of length <= 1e-5 normalises to the zero vector.
    Vec3 normalized() const {
        float m = magnitude();
        return m > kEpsilon ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    void Normalize() { *this = normalized(); }

    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // right x up = forward in this frame.
    static Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).magnitude(); }
    static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 Min(const Vec3& a, const Vec3& b) {
        return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
    }
    static Vec3 Max(const Vec3& a, const Vec3& b) {
        return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
    }

    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

    // Moves toward target by at most maxDelta without overshooting.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }

    static Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
        float sq = v.sqrMagnitude();
        if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
        return v;
    }

    static Vec3 Project(const Vec3& v, const Vec3& onNormal) {
        float sq = onNormal.sqrMagnitude();
        if (sq < 1e-15f) return {};
        return onNormal * (Dot(v, onNormal) / sq);
    }
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }

    // Mirror of a direction about a plane with the given unit normal.
    static Vec3 Reflect(const Vec3& direction, const Vec3& normal) {
        return direction - normal * (2.0f * Dot(direction, normal));
    }

    // Unsigned angle in degrees, 0..180; 0 when the product of the lengths is below 1e-15.
    static float Angle(const Vec3& from, const Vec3& to) {
        float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Angle from `from` to `to` in degrees, signed by the turn's sense about `axis`.
    static float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0.0f ? -a : a;
    }

    // Some unit vector perpendicular to v (v need not be unit length, must not be zero).
    static Vec3 AnyPerpendicular(const Vec3& v) {
        Vec3 c = Cross(v, right());
        if (c.sqrMagnitude() < 1e-6f * v.sqrMagnitude()) c = Cross(v, up());
        return c.normalized();
    }

    // Spherical interpolation of directions, lengths interpolated linearly; t clamped to [0, 1].
    // Halfway between opposite vectors lies a vector perpendicular to both.
    static Vec3 Slerp(const Vec3& a, const Vec3& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }
    static Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t) {
        float la = a.magnitude(), lb = b.magnitude();
        if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
        Vec3 na = a / la, nb = b / lb;
        float dot = Dot(na, nb);
        float relLen = 0;
        Vec3 rel = PerpendicularPart(nb, na, dot, relLen);
        if (relLen < 1e-6f) {
            if (dot > 0.0f) return na * ::eng::LerpUnclamped(la, lb, t);
            rel = AnyPerpendicular(na);
        }
        float theta = std::atan2(relLen, dot) * t;
        return (na * std::cos(theta) + rel * std::sin(theta)) * ::eng::LerpUnclamped(la, lb, t);
    }

    // Turns current toward target by at most maxRadians and moves its length toward the target's
    // by at most maxMagnitudeDelta. A zero vector grows straight toward the target.
    static Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians,
                              float maxMagnitudeDelta) {
        float lc = current.magnitude(), lt = target.magnitude();
        if (lc < kEpsilon || lt < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
        Vec3 nc = current / lc, nt = target / lt;
        float dot = Dot(nc, nt);
        float relLen = 0;
        Vec3 rel = PerpendicularPart(nt, nc, dot, relLen);
        Vec3 dir;
        if (std::atan2(relLen, dot) <= maxRadians) {
            dir = nt;
        } else {
            if (relLen < 1e-6f) rel = AnyPerpendicular(nc);
            dir = nc * std::cos(maxRadians) + rel * std::sin(maxRadians);
        }
        return dir * ::eng::MoveTowards(lc, lt, maxMagnitudeDelta);
    }

private:
    // The part of unit vector `to` perpendicular to unit vector `from` (dot is their dot product),
    // as a unit vector, with its length before normalising in `length` (the sine of the angle
    // between them; zero vector when that is below 1e-6). The angle is then atan2(length, dot),
    // which unlike acos(dot) stays exact near 0 and 180 degrees.
    static Vec3 PerpendicularPart(const Vec3& to, const Vec3& from, float dot, float& length) {
        Vec3 rel = to - from * dot;
        rel -= from * Dot(rel, from);  // rounding in dot leaves some of `from` behind
        length = rel.magnitude();
        // Divided by hand: normalized() would zero a part shorter than 1e-5.
        return length < 1e-6f ? Vec3{} : rel / length;
    }
};

constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

}  // namespace eng
