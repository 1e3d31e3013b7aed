// A character with two skeletons: the functional one, which the animation state machines move, and
// the visual one, whose bones copy the functional bones' local rotations pair by pair every frame.
// The legs are animated from the direction the character actually moved since the last frame
// ("Forward" and "Right" in its own space, 0 when standing); the upper body (BodyRotationPoint)
// turns toward LookPoint (or LookObject, which it follows when set) about the vertical, BodyAddAngle
// degrees further, at most BodyAngleSpeed degrees a second.
//
// LastPos starts at the origin, so the first frame's move is measured from there.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class MultiSkeletalController final : public eng::Component {
public:
    // The bone pairs: entry i of VisualBones copies entry i of FunctionalBones.
    struct SkeletalBindingInfo {
        std::vector<eng::Handle<eng::Transform>> VisualBones;
        std::vector<eng::Handle<eng::Transform>> FunctionalBones;

        static void Describe(eng::TypeInfo<SkeletalBindingInfo>& t);
    };

    eng::Handle<eng::Animator> LegsAnimator;
    eng::Handle<eng::Animator> BodyAnimator;
    SkeletalBindingInfo SkeletalBind;
    eng::Handle<eng::Transform> BodyRotationPoint;
    eng::Vec3 RunVector{};
    eng::Vec3 LookPoint{};
    eng::Handle<eng::SceneObject> LookObject;
    eng::Vec3 LastPos{};
    float BodyAddAngle = 0;
    float BodyAngleSpeed = 0;

    MultiSkeletalController() = default;
    MultiSkeletalController(const MultiSkeletalController&) = default;

    static void Describe(eng::TypeInfo<MultiSkeletalController>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
