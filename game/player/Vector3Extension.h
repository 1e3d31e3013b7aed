// Rotations of a vector about one world axis by an angle (degrees for the _Deg forms, radians for the
// _Rad forms). The X form turns the other way round from the Y and Z forms.
#pragma once

#include "engine/core/Vec3.h"

class Vector3Extension {
public:
    // (x cos - z sin, y, z cos + x sin)
    static eng::Vec3 RotateFromY_Deg(const eng::Vec3& vector, float angle);
    static eng::Vec3 RotateFromY_Rad(const eng::Vec3& vector, float angle_rad);
    // (x, y cos + z sin, z cos - y sin)
    static eng::Vec3 RotateFromX_Deg(const eng::Vec3& vector, float angle);
    static eng::Vec3 RotateFromX_Rad(const eng::Vec3& vector, float angle_rad);
    // (x cos - y sin, y cos + x sin, z)
    static eng::Vec3 RotateFromZ_Deg(const eng::Vec3& vector, float angle);
    static eng::Vec3 RotateFromZ_Rad(const eng::Vec3& vector, float angle_rad);
};
