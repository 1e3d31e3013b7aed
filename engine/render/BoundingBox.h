// An axis-aligned box given by its centre and half-extents: mesh bounds and renderer bounds.
// Plain data; it knows nothing of meshes or transforms beyond transforming itself by a matrix.
#pragma once

#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/core/Vec3.h"

namespace eng {

struct BoundingBox {
    Vec3 center;
    Vec3 extents;  // half the size on each axis

    BoundingBox() = default;
    BoundingBox(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

    static BoundingBox FromMinMax(const Vec3& mn, const Vec3& mx) {
        BoundingBox b;
        b.center = (mn + mx) * 0.5f;
        b.extents = (mx - mn) * 0.5f;
        return b;
    }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vec3& p) { *this = FromMinMax(Vec3::Min(min(), p), Vec3::Max(max(), p)); }
    bool Contains(const Vec3& p) const {
        Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }

    // The box around this box carried by an affine matrix.
    BoundingBox Transformed(const Mat4& m) const {
        Vec3 c = m.MultiplyPoint3x4(center);
        Vec3 e;
        for (int r = 0; r < 3; ++r) {
            e[r] = std::fabs(m.at(r, 0)) * extents.x + std::fabs(m.at(r, 1)) * extents.y +
                   std::fabs(m.at(r, 2)) * extents.z;
        }
        BoundingBox b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

}  // namespace eng
