/*
 * Both public helpers build the joint's frame with JointSpace and re-express the difference
 * between start and target rotation in it. They differ in the order of that product, which decides
 * whether the difference is measured in local or world space.
 */
#include "avatar/objects/ConfigurableJointExtensions.h"

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"

eng::Quat ConfigurableJointExtensions::JointSpace(const eng::ConfigurableJoint& joint) {
    const eng::Vec3 right = joint.axis;
    // Two cross products give perpendicular axes even if secondaryAxis is not at right angles to
    // axis, but the two must not be parallel. Axis (1,0,0) with secondary (0,1,0) gives forward
    // (0,0,1) and up (0,1,0).
    const eng::Vec3 forward = eng::Vec3::Cross(right, joint.secondaryAxis).normalized();
    const eng::Vec3 up = eng::Vec3::Cross(forward, right).normalized();
    return eng::Quat::LookRotation(forward, up);
}

void ConfigurableJointExtensions::SetTargetRotationLocal(eng::ConfigurableJoint& joint,
                                                         const eng::Quat& targetLocalRotation,
                                                         const eng::Quat& startLocalRotation) {
    if (joint.configuredInWorldSpace)
        eng::Log::Error(
            "SetTargetRotationLocal should not be used with joints that are configured in world space. For "
            "world space joints, use SetTargetRotation.");
    const eng::Quat w = JointSpace(joint);
    // The difference runs from target back to start: a start of 0 and a target of 30 degrees about
    // one axis give -30. Equal rotations give the identity whatever the axes.
    joint.setTargetRotation(w.inverse() * (targetLocalRotation.inverse() * startLocalRotation) * w);
}

void ConfigurableJointExtensions::SetTargetRotation(eng::ConfigurableJoint& joint,
                                                    const eng::Quat& targetWorldRotation,
                                                    const eng::Quat& startWorldRotation) {
    if (!joint.configuredInWorldSpace)
        eng::Log::Error(
            "SetTargetRotation must be used with joints that are configured in world space. For local space "
            "joints, use SetTargetRotationLocal.");
    const eng::Quat w = JointSpace(joint);
    // In world space the start stands on the left, because this product is the world turn that
    // takes the target rotation to the start.
    joint.setTargetRotation(w.inverse() * (startWorldRotation * targetWorldRotation.inverse()) * w);
}
