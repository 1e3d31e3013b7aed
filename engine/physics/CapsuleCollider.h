// A capsule collider along one of the object's axes. `height` is the whole length, caps included
// (a height below twice the radius gives a sphere).
#pragma once

#include "engine/physics/Collider.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

class CapsuleCollider : public Collider {
public:
    static void Describe(TypeInfo<CapsuleCollider>& t);
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, CapsuleAxis axis = CapsuleAxis::Y)
        : radius_(radius), height_(height), axis_(axis) {}
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius() const { return radius_; }
    float height() const { return height_; }
    CapsuleAxis axis() const { return axis_; }
    void setRadius(float r) {
        radius_ = r;
        Rebuild();
    }
    void setHeight(float h) {
        height_ = h;
        Rebuild();
    }
    void setAxis(CapsuleAxis a) {
        axis_ = a;
        Rebuild();
    }

protected:
    btCollisionShape* BuildShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis axis_ = CapsuleAxis::Y;
};

}  // namespace eng
