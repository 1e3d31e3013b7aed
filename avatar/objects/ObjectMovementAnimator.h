// Feeds the measured movement of an object (RootTransform) into the animation state machine on its
// own object: every physics step it measures the root's velocity, and every frame it sets the float
// parameters VelocityXName, VelocityYName and VelocityZName to that velocity in the root's local
// axes, each through the animator's damped update with the damping time read from the float
// parameter DampTimeName.
//
// The velocity counts only the root's own motion: the previous position is the last local position
// carried through the parent's present placement (the parent it had at the last step), so an object
// riding a moving platform measures its motion on the platform. Without a root or an animator it
// does nothing.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"

class ObjectMovementAnimator final : public eng::Component {
public:
    eng::Handle<eng::Transform> RootTransform;
    std::string VelocityXName = "DX";
    std::string VelocityYName = "DY";
    std::string VelocityZName = "DZ";
    std::string DampTimeName = "MovementDamp";
    eng::Handle<eng::Animator> animator;
    eng::Vec3 lastPosition;
    eng::Handle<eng::Transform> lastParent;
    eng::Vec3 velocity;

    static void Describe(eng::TypeInfo<ObjectMovementAnimator>& t);

protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
};
