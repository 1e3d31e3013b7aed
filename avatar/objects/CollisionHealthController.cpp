/*
 * Applies HealthDelta to touched targets along two independent paths. SetHealth acts at once
 * through a one-entry cache, while AddCollision and RemoveCollision maintain a list that
 * OnPhysicsStep works through. Both find the target with TargetOf, and a collider wired to both
 * paths is changed by both.
 */
#include "avatar/objects/CollisionHealthController.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void CollisionHealthController::Entry::Describe(eng::TypeInfo<Entry>& t) {
    t.Name("CollisionHealthController.Entry");
    t.Field("collider", &Entry::collider);
    t.Field("controller", &Entry::controller);
}

void CollisionHealthController::Describe(eng::TypeInfo<CollisionHealthController>& t) {
    using C = CollisionHealthController;
    t.Field("HealthDelta", &C::HealthDelta);
    t.Field("cachedController", &C::cachedController);
    t.Field("cachedCollider", &C::cachedCollider);
    t.Field("healthControllers", &C::healthControllers);
    t.Method("SetHealth", &C::SetHealth);
    t.Method("AddCollision", &C::AddCollision);
    t.Method("RemoveCollision", &C::RemoveCollision);
}

ObjectHealthController* CollisionHealthController::TargetOf(const eng::Collider& collider) {
    return collider.object().GetComponentInParent<ObjectHealthController>();
}

void CollisionHealthController::SetHealth(const CollisionData& collision) {
    eng::Collider* other = collision.OtherCollider.get();
    if (!other) return;
    // The search is repeated when the collider differs or the cached controller has gone. A failed
    // search leaves the old pair in place, so touching a wall between two hits on one target costs
    // that target no new search.
    if (other != cachedCollider.get() || !cachedController) {
        ObjectHealthController* found = TargetOf(*other);
        if (!found) return;
        cachedController = found;
        cachedCollider = other;
    }
    ObjectHealthController& c = *cachedController;
    c.setHealth(c.health + HealthDelta);
}

void CollisionHealthController::AddCollision(const CollisionData& collision) {
    eng::Collider* other = collision.OtherCollider.get();
    if (!other) return;
    // A repeated enter for a tracked collider is ignored, so it cannot double the change per step,
    // and one exit is enough to end it.
    for (const Entry& e : healthControllers)
        if (e.collider.get() == other) return;
    if (ObjectHealthController* found = TargetOf(*other)) healthControllers.push_back({other, found});
}

void CollisionHealthController::RemoveCollision(const CollisionData& collision) {
    const eng::Collider* other = collision.OtherCollider.get();
    // If the reported collider is gone, `other` is null and matches the first entry whose collider
    // is gone too, which the next physics step would drop anyway.
    auto it = std::find_if(healthControllers.begin(), healthControllers.end(),
                           [&](const Entry& e) { return e.collider.get() == other; });
    if (it != healthControllers.end()) healthControllers.erase(it);
}

void CollisionHealthController::OnPhysicsStep() {
    std::erase_if(healthControllers, [](const Entry& e) {
        return !e.collider || !e.controller || e.controller->isBeingDestroyed();
    });
    // The targets of this step, taken first: health events may add or remove entries.
    pass_.clear();
    for (const Entry& e : healthControllers) pass_.push_back(e.controller);
    // With HealthDelta -2 and a time scale of 0.5, each entry contributes -1 per step; at time
    // scale 0 it contributes 0.
    const float delta = HealthDelta * eng::Time::timeScale();
    // Each handle is resolved just before use, since the health event of an earlier target may
    // have destroyed a later one.
    for (const auto& h : pass_)
        if (ObjectHealthController* c = h.get()) c->setHealth(c->health + delta);
}
