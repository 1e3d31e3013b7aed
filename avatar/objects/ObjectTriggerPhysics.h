// A collision sensor fed by the trigger volume on its object: colliders entering it are tracked
// until they leave.
//
// Records: the other collider and, when RaycastDistance is above 0 and a ray of that length along
// the sensor's forward direction meets that collider, the ray's hit point, normal and distance;
// otherwise the point of the collider nearest the sensor, its distance, and the sensor's backward
// direction as the normal. Each physics step every tracked collider is refilled, except colliders
// that were destroyed or switched off (the physics world sends no leaving for them): those are
// gathered in UnusedColliders and then treated as leaving, in that order.
#pragma once

#include <vector>

#include "avatar/objects/ObjectCollisionPhysics.h"

class ObjectTriggerPhysics final : public ObjectCollisionPhysics {
public:
    float RaycastDistance = 0;
    std::vector<eng::Handle<eng::Collider>> UnusedColliders;

    ObjectTriggerPhysics() = default;
    ObjectTriggerPhysics(const ObjectTriggerPhysics& other)
        : ObjectCollisionPhysics(other), RaycastDistance(other.RaycastDistance) {}

    // Refills the record of a tracked collider.
    void UpdateCollisionData(eng::Collider& collider);

    static void Describe(eng::TypeInfo<ObjectTriggerPhysics>& t);

protected:
    void OnPhysicsStep() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    void Fill(CollisionData& record, eng::Collider& collider) const;
};
