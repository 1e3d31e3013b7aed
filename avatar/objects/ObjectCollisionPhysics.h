// The common base of the collision sensors: the colliders an object touches now, one CollisionData
// record each, and the enter and exit callbacks designers wire to reactions.
//
// Collisions holds each collider at most once: an enter for a collider already tracked refreshes its
// record in place (no second entry, no second enter call); an exit for a collider that is not tracked
// is ignored. Records are shared: a callback receives the stored record, and the record an exit
// reports is no longer updated. Callbacks may change the sensor (enable, disable, destroy): the
// record in hand stays alive through the call. A copy of the component (from a template) keeps the
// designer's callback lists and starts touching nothing.
#pragma once

#include <memory>
#include <vector>

#include "avatar/objects/CollisionData.h"
#include "engine/scene/Component.h"

class ObjectCollisionPhysics : public eng::Component {
public:
    CollisionEvent OnCollisionEnterEvent;
    CollisionEvent OnCollisionExitEvent;
    std::vector<std::shared_ptr<CollisionData>> Collisions;

    bool IsColliding() const { return !Collisions.empty(); }
    // The record of a collider (null when it is not tracked). A destroyed collider reads as null:
    // Find(nullptr) gives the first record whose collider is gone.
    CollisionData* Find(const eng::Collider* collider) const;

    static void Describe(eng::TypeInfo<ObjectCollisionPhysics>& t);

protected:
    ObjectCollisionPhysics() = default;
    ObjectCollisionPhysics(const ObjectCollisionPhysics& other);

    // Tracks `collider` with a fresh record filled by `fill` and calls the enter callbacks; for a
    // collider already tracked, refills its record and calls nobody. Returns the record.
    template <class Fill>
    CollisionData& Enter(eng::Collider& collider, Fill&& fill) {
        if (CollisionData* known = Find(&collider)) {
            fill(*known);
            return *known;
        }
        auto record = std::make_shared<CollisionData>();
        record->OtherCollider = &collider;
        fill(*record);
        Collisions.push_back(record);
        OnCollisionEnterEvent.Invoke(*record);
        return *record;
    }
    // Calls the exit callbacks with the collider's record (still listed during the calls), then drops
    // it; nothing when not tracked.
    void Exit(const eng::Collider* collider);
    // The exit of the record at `index`, then its removal.
    void ExitAt(size_t index);
    // Exits every tracked collider, first to last.
    void ExitAll();
    // Whether a tracked collider has gone (destroyed, being destroyed, switched off or out of the
    // simulation), so that no exit will come for it from the physics world.
    static bool Vanished(const eng::Collider* collider);

private:
    std::vector<const CollisionData*> leaving_;  // records whose exit callbacks are running
};
