// One cuttable part of a character's body, as designers list it on the dismemberment component: the
// part's name (what a cut asks for and what its completion reports), its ragdoll bone, the matching
// bone of the drawn skeleton, the local bounds of the part and the effect to show at the cut. The
// editor flags only steer how tools display the record.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;

struct BodyFragment {
    bool ShowWireframe = true;
    bool ShowProperties = false;
    std::string Name;
    Handle<Transform> bone;
    Handle<Transform> CorespondingMeshBone;
    bool BoundsDetails = false;
    Vec3 Position;
    Vec3 Rotation;  // Euler degrees
    Vec3 Size;
    TemplateRef BoneEffect;

    BodyFragment() = default;
    BodyFragment(std::string name, Handle<Transform> boneOf)
        : Name(std::move(name)), bone(std::move(boneOf)) {}

    // The fragment among `Parents` whose bone is the nearest ancestor of this one's bone (the parent
    // first, then up toward the root; at each level the first listed match); null when none is, or
    // when this fragment has no bone.
    const BodyFragment* GetNearestParent(const std::vector<BodyFragment>& Parents) const;

    static void Describe(TypeInfo<BodyFragment>& t);
};

}  // namespace eng
