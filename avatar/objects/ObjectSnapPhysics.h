// Snaps touched bodies onto this object (a moving platform carrying what lands on it), wired to a
// sensor's enter and exit callbacks.
//
// Attach takes the outermost rigid body at or above the touched collider and makes its object a
// child of this object, keeping its world pose, recorded under the collider; a collider without a
// body above it is ignored, and so is a body that would become its own ancestor. Attaching a
// collider already attached records it again without re-parenting what is already a child. Detach
// hands the recorded object to this object's parent (or the scene root), keeping its world pose, if
// it is still a child of this object, and forgets the entry.
#pragma once

#include <vector>

#include "avatar/objects/CollisionData.h"

class ObjectSnapPhysics final : public eng::Component {
public:
    struct Entry {
        eng::Handle<eng::Collider> collider;
        eng::Handle<eng::SceneObject> child;
        static void Describe(eng::TypeInfo<Entry>& t);
    };

    std::vector<Entry> children;

    ObjectSnapPhysics() = default;
    ObjectSnapPhysics(const ObjectSnapPhysics& other) : Component(other) {}

    void Attach(const CollisionData& data);
    void Detach(const CollisionData& data);

    static void Describe(eng::TypeInfo<ObjectSnapPhysics>& t);
};
