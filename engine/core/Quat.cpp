#include "engine/core/Quat.h"

namespace eng {

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.normalized();
    if (n == Vec3::zero()) return identity();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = w < 0 ? Quat{-x, -y, -z, -w} : *this;
    q = q.normalized();
    float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    degrees = 2.0f * std::acos(Clamp(q.w, -1.0f, 1.0f)) * kRad2Deg;
    if (s < 1e-6f) {
        axis = Vec3::right();
    } else {
        axis = Vec3{q.x / s, q.y / s, q.z / s};
    }
}

Quat Quat::Euler(float ex, float ey, float ez) {
    float hx = ex * kDeg2Rad * 0.5f, hy = ey * kDeg2Rad * 0.5f, hz = ez * kDeg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    // Rotation matrix entries used by the z-x-y decomposition R = Ry * Rx * Rz.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    float m21 = 2.0f * (q.y * q.z + q.w * q.x);

    // Pitch from sin and cos together stays accurate right up to the poles, where asin does not.
    float sx = -m12;
    float cx = std::sqrt(m10 * m10 + m11 * m11);
    float ex = std::atan2(sx, cx) * kRad2Deg;
    // Roll, unless looking straight up or down: there yaw and roll turn about the same axis and the
    // whole turn goes to yaw.
    float ez = cx < 1e-5f ? 0.0f : std::atan2(m10, m11);
    // Yaw from what is left once the roll is undone (the first column of R * Rz(-roll) is
    // Ry * (1, 0, 0)), so any error in the roll near a pole is absorbed by the yaw.
    float cz = std::cos(ez), sz = std::sin(ez);
    float ey = std::atan2(-(cz * m20 - sz * m21), cz * m00 - sz * m01) * kRad2Deg;
    ez *= kRad2Deg;
    return {NormalizeAngle360(ex), NormalizeAngle360(ey), NormalizeAngle360(ez)};
}

// Quaternion of an orthonormal basis given as the columns right, up, forward.
static Quat FromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& upHint) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = Vec3::Cross(upHint, f);
    // When the hint nearly agrees with forward the cross product is short and its rounding leans it
    // off the perpendicular; take that lean out so forward stays exact.
    r -= f * Vec3::Dot(r, f);
    // Divided by hand: normalized() would zero a right vector shorter than 1e-5.
    float len = r.magnitude();
    if (len <= 1e-6f * upHint.magnitude()) return FromToRotation(Vec3::forward(), f);
    r /= len;
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.normalized(), b = to.normalized();
    if (a == Vec3::zero() || b == Vec3::zero()) return identity();
    float d = Vec3::Dot(a, b);
    // Nearly parallel directions need no special case: the cross product still carries the small turn.
    if (d <= -1.0f + 1e-7f) {
        Vec3 axis = Vec3::AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vec3 c = Vec3::Cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(Clamp(d, -1.0f, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b0, float t) {
    t = Clamp01(t);
    Quat b = Dot(a, b0) < 0.0f ? Quat{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

}  // namespace eng
