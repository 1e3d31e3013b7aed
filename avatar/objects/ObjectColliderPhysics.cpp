/*
 * Translates physics contact callbacks into the base class's Enter, Find and Exit, with Fill as
 * the one place that writes contact data. OnPhysicsStep covers the exits that arrive without a
 * callback.
 */
#include "avatar/objects/ObjectColliderPhysics.h"

#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"

void ObjectColliderPhysics::Describe(eng::TypeInfo<ObjectColliderPhysics>& t) {
    t.Base<ObjectCollisionPhysics>();
}

void ObjectColliderPhysics::Fill(CollisionData& record, const eng::Collision& collision) const {
    record.OtherCollider = collision.collider;
    // Without contact points the record keeps its earlier point, normal and distance; only the
    // collider is set.
    if (collision.contactCount <= 0) return;
    const eng::ContactPoint& c = collision.GetContact(0);
    record.Normal = c.normal;
    record.Point = c.point;
    record.Distance = eng::Vec3::Distance(transform().position(), c.point);
}

void ObjectColliderPhysics::UpdateCollisionData(const eng::Collision& collision) {
    if (CollisionData* record = Find(collision.collider)) Fill(*record, collision);
}

void ObjectColliderPhysics::OnCollisionEnter(const eng::Collision& collision) {
    // Enter takes a reference, so a null collider has to stop here.
    if (!collision.collider) return;
    Enter(*collision.collider, [&](CollisionData& r) { Fill(r, collision); });
}

void ObjectColliderPhysics::OnCollisionStay(const eng::Collision& collision) {
    UpdateCollisionData(collision);
}

void ObjectColliderPhysics::OnCollisionExit(const eng::Collision& collision) {
    Exit(collision.collider);
}

void ObjectColliderPhysics::OnPhysicsStep() {
    for (size_t i = 0; i < Collisions.size();) {
        if (Vanished(Collisions[i]->OtherCollider.get())) {
            // ExitAt normally removes the entry and the next one slides into index i, so i stays
            // put. If the list did not shrink, moving on keeps the loop from retrying the same
            // index forever.
            const size_t before = Collisions.size();
            ExitAt(i);
            if (Collisions.size() >= before) ++i;  // a callback kept it: go on past it
        } else {
            ++i;
        }
    }
}
