/*
 * Finds which listed fragment lies nearest above a given one in the bone hierarchy, and registers
 * the record's fields by name with the type registry.
 */
#include "engine/render/BodyFragment.h"

#include "engine/reflect/TypeRegistry.h"

namespace eng {

const BodyFragment* BodyFragment::GetNearestParent(const std::vector<BodyFragment>& Parents) const {
    const Transform* self = bone.get();
    if (self == nullptr) return nullptr;
    // Starting at the parent keeps a fragment from matching its own bone, even when it is listed
    // in Parents itself. The result points into Parents, so it must not outlive or survive a
    // resize of that vector.
    for (const Transform* up = self->parent(); up != nullptr; up = up->parent()) {
        for (const BodyFragment& f : Parents)
            if (f.bone.get() == up) return &f;
    }
    return nullptr;
}

void BodyFragment::Describe(TypeInfo<BodyFragment>& t) {
    t.Field("ShowWireframe", &BodyFragment::ShowWireframe);
    t.Field("ShowProperties", &BodyFragment::ShowProperties);
    t.Field("Name", &BodyFragment::Name);
    t.Field("bone", &BodyFragment::bone);
    t.Field("CorespondingMeshBone", &BodyFragment::CorespondingMeshBone);
    t.Field("BoundsDetails", &BodyFragment::BoundsDetails);
    t.Field("Position", &BodyFragment::Position);
    t.Field("Rotation", &BodyFragment::Rotation);
    t.Field("Size", &BodyFragment::Size);
    t.Field("BoneEffect", &BodyFragment::BoneEffect);
}

}  // namespace eng
