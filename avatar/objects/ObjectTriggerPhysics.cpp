/*
 * Keeps the base class's collision records filled for colliders inside a trigger volume. Trigger
 * callbacks open and close the records through Enter and Exit, and each physics step refreshes the
 * open ones. Both paths use Fill, so a record has the same meaning on entry as later.
 */
#include "avatar/objects/ObjectTriggerPhysics.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectTriggerPhysics::Describe(eng::TypeInfo<ObjectTriggerPhysics>& t) {
    t.Base<ObjectCollisionPhysics>();
    t.Field("RaycastDistance", &ObjectTriggerPhysics::RaycastDistance);
    t.Field("UnusedColliders", &ObjectTriggerPhysics::UnusedColliders);
}

void ObjectTriggerPhysics::Fill(CollisionData& record, eng::Collider& collider) const {
    record.OtherCollider = &collider;
    const eng::Vec3 at = transform().position();
    const eng::Vec3 forward = transform().forward();
    if (RaycastDistance > 0) {
        if (auto hit = collider.Raycast(eng::Ray(at, forward), RaycastDistance)) {
            record.Normal = hit->normal;
            record.Point = hit->point;
            record.Distance = hit->distance;
            return;
        }
    }
    // Also the fallback when a ray is cast but misses this collider. A sensor at (0,0,0) with the
    // nearest point at (0,3,4) records a distance of 5.
    record.Normal = -forward;
    record.Point = collider.ClosestPoint(at);
    record.Distance = eng::Vec3::Distance(at, record.Point);
}

void ObjectTriggerPhysics::UpdateCollisionData(eng::Collider& collider) {
    // A collider without a record is ignored; no record is opened for it here.
    if (CollisionData* record = Find(&collider)) Fill(*record, collider);
}

void ObjectTriggerPhysics::OnTriggerEnter(eng::Collider& other) {
    Enter(other, [&](CollisionData& r) { Fill(r, other); });
}

void ObjectTriggerPhysics::OnTriggerExit(eng::Collider& other) {
    Exit(&other);
}

// Works in two passes: vanished colliders are only gathered while Collisions is being walked and
// are passed to Exit afterwards, so no record leaves the list during the walk.
void ObjectTriggerPhysics::OnPhysicsStep() {
    UnusedColliders.clear();
    for (size_t i = 0; i < Collisions.size(); ++i) {
        eng::Collider* c = Collisions[i]->OtherCollider.get();
        if (Vanished(c))
            UnusedColliders.emplace_back(c);  // a destroyed one is an empty handle: matches its record
        else
            Fill(*Collisions[i], *c);
    }
    for (size_t i = 0; i < UnusedColliders.size(); ++i) Exit(UnusedColliders[i].get());
}
