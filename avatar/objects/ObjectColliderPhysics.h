// A collision sensor fed by the physical contacts of its object's colliders (and of its body's).
//
// A new contact adds a record for the other collider (point and normal of the first contact point,
// distance from the sensor's position to that point) and calls the enter callbacks; every physics
// step of the contact refills it; the end of the contact calls the exit callbacks and drops it.
// The physics world sends no end for a collider that is destroyed or switched off while touching,
// so each physics step such tracked colliders are treated as leaving, in the order they are listed.
#pragma once

#include "avatar/objects/ObjectCollisionPhysics.h"

class ObjectColliderPhysics final : public ObjectCollisionPhysics {
public:
    // Refreshes the record of the contact's other collider from the contact.
    void UpdateCollisionData(const eng::Collision& collision);

    static void Describe(eng::TypeInfo<ObjectColliderPhysics>& t);

protected:
    void OnPhysicsStep() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionStay(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;

private:
    void Fill(CollisionData& record, const eng::Collision& collision) const;
};
