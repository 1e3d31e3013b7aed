/*
 * Rewrites the world position each frame, taking x and z from the parent, or from the object
 * itself when it has no parent.
 */
#include "game/weapons/ProjectileShadow.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

void ProjectileShadow::Describe(eng::TypeInfo<ProjectileShadow>& t) {
    t.Field("GroundHeight", &ProjectileShadow::GroundHeight);
}

void ProjectileShadow::OnAfterUpdate() {
    eng::Transform& t = transform();
    const eng::Transform* parent = t.parent();
    const eng::Vec3 above = parent != nullptr ? parent->position() : t.position();
    t.setPosition({above.x, GroundHeight, above.z});
}
