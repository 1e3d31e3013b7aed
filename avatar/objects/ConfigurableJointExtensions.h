// Drives a configurable joint toward a target rotation of its body, from the rotation the body had
// when the joint was set up (its start rotation), in the body's local space or in world space.
//
// The joint's drive target is expressed in the joint's own frame (x along the primary axis, its
// forward along primary x secondary); both helpers turn the body-space difference of start and target
// into that frame. Each form belongs to joints configured in its space: called on the other kind it
// logs one error and sets the target all the same.
#pragma once

#include "engine/core/Quat.h"

namespace eng {
class ConfigurableJoint;
}  // namespace eng

class ConfigurableJointExtensions {
public:
    static void SetTargetRotationLocal(eng::ConfigurableJoint& joint, const eng::Quat& targetLocalRotation,
                                       const eng::Quat& startLocalRotation);
    static void SetTargetRotation(eng::ConfigurableJoint& joint, const eng::Quat& targetWorldRotation,
                                  const eng::Quat& startWorldRotation);

private:
    // The joint frame in the body's frame.
    static eng::Quat JointSpace(const eng::ConfigurableJoint& joint);
};
