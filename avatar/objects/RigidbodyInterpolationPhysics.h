// A simulated object whose shown pose is smoothed between physics steps by ManagerSimulationPhysics.
//
// It keeps the local pose after the latest step (current) and after the step before (previous).
// Interpolate shows the pose between them for the enabled channels (position by default, rotation
// when asked); RevertTransform puts the object back to the current, simulated pose before the next
// step, so the simulation never starts from a smoothed pose. It registers with the manager's Instance
// on its first frame (after ResetTransform) and leaves it when destroyed; without a manager it logs
// one line and is never smoothed. A change of parent records the new local pose at once
// (UpdateTransform). Code that moves the object by hand (a teleport) calls ResetTransform.
#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class RigidbodyInterpolationPhysics final : public eng::Component {
public:
    bool InterpolatePosition = true;
    bool InterpolateRotation = false;
    eng::Vec3 currentLocalPosition;
    eng::Vec3 previousLocalPosition;
    eng::Quat currentLocalRotation;
    eng::Quat previousLocalRotation;

    // previous <- current; current <- the object's present local pose.
    void UpdateTransform();
    // Shows the pose between previous and current, `lerp` clamped to [0, 1].
    void Interpolate(float lerp);
    // Back to the current (last simulated) local pose, for the enabled channels.
    void RevertTransform();
    // previous and current <- the present local pose (both channels).
    void ResetTransform();

    static void Describe(eng::TypeInfo<RigidbodyInterpolationPhysics>& t);

protected:
    void OnFirstFrame() override;
    void OnParentChanged() override;
    void OnDestroyed() override;
};
