// A half-line in 3D: an origin and a unit direction. Shared by camera rays and physics casts.
#pragma once

#include "engine/core/Vec3.h"

namespace eng {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalized; a zero direction stays zero (a cast along it hits nothing).
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d.normalized()) {}

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace eng
