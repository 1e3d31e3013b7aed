/*
 * Rotates by the plane formula on the two components off the axis, leaving the third unchanged;
 * the degree forms convert and call the radian forms.
 */
#include "game/player/Vector3Extension.h"

#include <cmath>

#include "engine/core/MathUtil.h"

eng::Vec3 Vector3Extension::RotateFromY_Deg(const eng::Vec3& vector, float angle) {
    return RotateFromY_Rad(vector, angle * eng::kDeg2Rad);
}

eng::Vec3 Vector3Extension::RotateFromY_Rad(const eng::Vec3& vector, float angle_rad) {
    const float c = std::cos(angle_rad);
    const float s = std::sin(angle_rad);
    // At 90 degrees (1, 0, 0) becomes (0, 0, 1).
    return {vector.x * c - vector.z * s, vector.y, vector.z * c + vector.x * s};
}

eng::Vec3 Vector3Extension::RotateFromX_Deg(const eng::Vec3& vector, float angle) {
    return RotateFromX_Rad(vector, angle * eng::kDeg2Rad);
}

eng::Vec3 Vector3Extension::RotateFromX_Rad(const eng::Vec3& vector, float angle_rad) {
    const float c = std::cos(angle_rad);
    const float s = std::sin(angle_rad);
    // The sine signs are swapped against the other two: at 90 degrees (0, 1, 0) becomes (0, 0,
    // -1).
    return {vector.x, vector.y * c + vector.z * s, vector.z * c - vector.y * s};
}

eng::Vec3 Vector3Extension::RotateFromZ_Deg(const eng::Vec3& vector, float angle) {
    return RotateFromZ_Rad(vector, angle * eng::kDeg2Rad);
}

eng::Vec3 Vector3Extension::RotateFromZ_Rad(const eng::Vec3& vector, float angle_rad) {
    const float c = std::cos(angle_rad);
    const float s = std::sin(angle_rad);
    // At 90 degrees (1, 0, 0) becomes (0, 1, 0).
    return {vector.x * c - vector.y * s, vector.y * c + vector.x * s, vector.z};
}
