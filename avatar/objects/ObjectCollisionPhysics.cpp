#include "avatar/objects/ObjectCollisionPhysics.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

void CollisionData::Describe(eng::TypeInfo<CollisionData>& t) {
    t.Field("Point", &CollisionData::Point);
    t.Field("Distance", &CollisionData::Distance);
    t.Field("Normal", &CollisionData::Normal);
    t.Field("OtherCollider", &CollisionData::OtherCollider);
}

void ObjectCollisionPhysics::Describe(eng::TypeInfo<ObjectCollisionPhysics>& t) {
    t.Field("OnCollisionEnterEvent", &ObjectCollisionPhysics::OnCollisionEnterEvent);
    t.Field("OnCollisionExitEvent", &ObjectCollisionPhysics::OnCollisionExitEvent);
    t.Field("Collisions", &ObjectCollisionPhysics::Collisions);
    t.Property("IsColliding", &ObjectCollisionPhysics::IsColliding);
}

ObjectCollisionPhysics::ObjectCollisionPhysics(const ObjectCollisionPhysics& other)
    : Component(other),
      OnCollisionEnterEvent(other.OnCollisionEnterEvent),
      OnCollisionExitEvent(other.OnCollisionExitEvent) {}

CollisionData* ObjectCollisionPhysics::Find(const eng::Collider* collider) const {
    for (const auto& r : Collisions)
        if (r->OtherCollider.get() == collider) return r.get();
    return nullptr;
}

void ObjectCollisionPhysics::ExitAt(size_t index) {
    if (index >= Collisions.size()) return;
    std::shared_ptr<CollisionData> record = Collisions[index];  // alive through the callbacks
    for (const CollisionData* l : leaving_)
        if (l == record.get()) return;  // its exit is running (a callback asked again)
    // The exit is called while the collider is still listed, then the record goes; callbacks may
    // have changed the list meanwhile, so it is found again by identity.
    leaving_.push_back(record.get());
    OnCollisionExitEvent.Invoke(*record);
    std::erase(leaving_, record.get());
    std::erase(Collisions, record);
}

void ObjectCollisionPhysics::Exit(const eng::Collider* collider) {
    for (size_t i = 0; i < Collisions.size(); ++i) {
        if (Collisions[i]->OtherCollider.get() == collider) {
            ExitAt(i);
            return;
        }
    }
}

void ObjectCollisionPhysics::ExitAll() {
    // A pass over a snapshot: records a callback adds meanwhile stay for the next pass.
    std::vector<std::shared_ptr<CollisionData>> pass = Collisions;
    for (const auto& r : pass) {
        auto it = std::find(Collisions.begin(), Collisions.end(), r);
        if (it != Collisions.end()) ExitAt(static_cast<size_t>(it - Collisions.begin()));
    }
}

bool ObjectCollisionPhysics::Vanished(const eng::Collider* collider) {
    return collider == nullptr || collider->isBeingDestroyed() || !collider->isActiveAndEnabled() ||
           !collider->isInWorld();
}
