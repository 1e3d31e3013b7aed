// A box collider: full edge lengths along the object's axes, scaled by the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class BoxCollider : public Collider {
public:
    static void Describe(TypeInfo<BoxCollider>& t);
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size, const Vec3& center = {}) : size_(size) { setCenter(center); }
    BoxCollider(const BoxCollider&) = default;

    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        Rebuild();
    }

protected:
    btCollisionShape* BuildShape(const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace eng
