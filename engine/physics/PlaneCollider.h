// An endless flat ground: the plane through the object's position (plus centre) facing the
// object's up axis. Always static geometry.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class PlaneCollider : public Collider {
public:
    static void Describe(TypeInfo<PlaneCollider>& t);
    PlaneCollider() = default;
    PlaneCollider(const PlaneCollider&) = default;

protected:
    btCollisionShape* BuildShape(const Vec3& scale) const override;
    bool staticOnly() const override { return true; }
};

}  // namespace eng
