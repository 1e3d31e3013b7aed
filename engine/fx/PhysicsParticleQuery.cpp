/*
 * Turns one particle step into a physics raycast and copies the nearest hit's collider, object,
 * point and normal into the caller's ParticleHit.
 */
#include "engine/fx/PhysicsParticleQuery.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ParticleCollisionQuery PhysicsParticleQuery() {
    return [](const Vec3& from, const Vec3& to, LayerMask layers, ParticleHit& hit) {
        const Vec3 d = to - from;
        const float length = d.magnitude();
        // A step this short gives no usable direction or divisor, so it counts as no hit.
        if (length <= 1e-6f) return false;
        auto r = PhysicsWorld::Get().Raycast(Ray(from, d), length, layers, TriggerOption::Ignore);
        if (!r || r->collider == nullptr) return false;
        hit.collider = r->collider;
        hit.object = &r->collider->object();
        hit.point = r->point;
        hit.normal = r->normal;
        hit.fraction = r->distance / length;
        return true;
    };
}

}  // namespace eng
