/*
 * Reparents touched bodies and remembers, per collider, which object was moved, so that Detach can
 * find it again from the collider alone. Both methods take a sensor's collision record, and the
 * children list is the state they share.
 */
#include "avatar/objects/ObjectSnapPhysics.h"

#include <algorithm>

#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectSnapPhysics::Entry::Describe(eng::TypeInfo<Entry>& t) {
    t.Name("ObjectSnapPhysics.Entry");
    t.Field("collider", &Entry::collider);
    t.Field("child", &Entry::child);
}

void ObjectSnapPhysics::Describe(eng::TypeInfo<ObjectSnapPhysics>& t) {
    t.Field("children", &ObjectSnapPhysics::children);
    t.Method("Attach", &ObjectSnapPhysics::Attach);
    t.Method("Detach", &ObjectSnapPhysics::Detach);
}

void ObjectSnapPhysics::Attach(const CollisionData& data) {
    eng::Collider* collider = data.OtherCollider.get();
    if (!collider) return;
    eng::RigidBody* body = collider->object().GetOutermostComponentInParent<eng::RigidBody>();
    if (!body) return;
    eng::Transform& moved = body->transform();
    // A refused SetParent returns before anything is recorded, so no entry is made for a body that
    // was not moved.
    if (moved.parent() != &transform() && !moved.SetParent(&transform(), true)) return;
    // Drops entries whose collider and child are both gone, which no later Detach could match.
    std::erase_if(children, [](const Entry& e) { return !e.collider && !e.child; });
    for (Entry& e : children) {
        // Entries are unique per collider, not per body: two colliders of one body give two
        // entries with the same child.
        if (e.collider.get() == collider) {
            e.child = &body->object();
            return;
        }
    }
    children.push_back({collider, &body->object()});
}

void ObjectSnapPhysics::Detach(const CollisionData& data) {
    const eng::Collider* collider = data.OtherCollider.get();
    if (!collider) return;
    auto it = std::find_if(children.begin(), children.end(),
                           [&](const Entry& e) { return e.collider.get() == collider; });
    if (it == children.end()) return;
    // An object that has been given another parent since is left where it is. With two colliders
    // on one body, the first Detach moves the body out and the second only removes its entry.
    if (eng::SceneObject* child = it->child.get(); child && child->transform().parent() == &transform())
        child->transform().SetParent(transform().parent(), true);
    children.erase(it);
}
