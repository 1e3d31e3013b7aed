// Changes the health of what a sensor touches (wired to a collision sensor's callbacks): once per
// call (SetHealth), or continuously while the touch lasts (AddCollision on enter, RemoveCollision on
// exit).
//
// The target is the ObjectHealthController on the touched collider's object or its nearest parent
// that has one; a collider without one is left alone. SetHealth remembers the last collider and its
// target so repeated hits skip the search. The continuous change is HealthDelta x the time scale per
// physics step (not per second), once per tracked collider: a target touched through two colliders
// changes twice. Entries whose collider or controller has gone (destroyed while tracked) are dropped
// and change nothing.
#pragma once

#include <vector>

#include "avatar/objects/CollisionData.h"
#include "avatar/objects/ObjectHealthController.h"

class CollisionHealthController final : public eng::Component {
public:
    // One continuously changed target and the collider it is touched through.
    struct Entry {
        eng::Handle<eng::Collider> collider;
        eng::Handle<ObjectHealthController> controller;
        static void Describe(eng::TypeInfo<Entry>& t);
    };

    float HealthDelta = 0;
    eng::Handle<ObjectHealthController> cachedController;
    eng::Handle<eng::Collider> cachedCollider;
    std::vector<Entry> healthControllers;

    CollisionHealthController() = default;
    // Designer values only: a copy has no targets.
    CollisionHealthController(const CollisionHealthController& other)
        : Component(other), HealthDelta(other.HealthDelta) {}

    void SetHealth(const CollisionData& collision);
    void AddCollision(const CollisionData& collision);
    void RemoveCollision(const CollisionData& collision);

    static void Describe(eng::TypeInfo<CollisionHealthController>& t);

protected:
    void OnPhysicsStep() override;

private:
    static ObjectHealthController* TargetOf(const eng::Collider& collider);
    std::vector<eng::Handle<ObjectHealthController>> pass_;  // one step's targets, reused
};
