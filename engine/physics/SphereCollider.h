// A sphere collider; the radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class SphereCollider : public Collider {
public:
    static void Describe(TypeInfo<SphereCollider>& t);
    SphereCollider() = default;
    explicit SphereCollider(float radius, const Vec3& center = {}) : radius_(radius) { setCenter(center); }
    SphereCollider(const SphereCollider&) = default;

    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        Rebuild();
    }

protected:
    btCollisionShape* BuildShape(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace eng
