/*
 * Keeps two samples of the object's local pose and blends the shown transform between them.
 * UpdateTransform shifts the samples, Interpolate overwrites the transform with a blend, and
 * RevertTransform writes the newer sample back. The samples are read from the same transform that
 * Interpolate writes, so RevertTransform has to run between an Interpolate and the next
 * UpdateTransform; otherwise a blended pose would be stored as the simulated one.
 */
#include "avatar/objects/RigidbodyInterpolationPhysics.h"

#include "avatar/objects/ManagerSimulationPhysics.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void RigidbodyInterpolationPhysics::Describe(eng::TypeInfo<RigidbodyInterpolationPhysics>& t) {
    using R = RigidbodyInterpolationPhysics;
    t.Field("InterpolatePosition", &R::InterpolatePosition);
    t.Field("InterpolateRotation", &R::InterpolateRotation);
    t.Field("currentLocalPosition", &R::currentLocalPosition);
    t.Field("previousLocalPosition", &R::previousLocalPosition);
    t.Field("currentLocalRotation", &R::currentLocalRotation);
    t.Field("previousLocalRotation", &R::previousLocalRotation);
    t.Method("UpdateTransform", &R::UpdateTransform);
    t.Method("RevertTransform", &R::RevertTransform);
    t.Method("ResetTransform", &R::ResetTransform);
}

void RigidbodyInterpolationPhysics::UpdateTransform() {
    // The shift comes before the read; the other way round both samples would hold the new pose
    // and the blend would stand still.
    previousLocalPosition = currentLocalPosition;
    previousLocalRotation = currentLocalRotation;
    currentLocalPosition = transform().localPosition();
    currentLocalRotation = transform().localRotation();
}

void RigidbodyInterpolationPhysics::Interpolate(float lerp) {
    // With x going from 0 to 4, a lerp of 0.25 shows x = 1. A disabled channel is not written.
    if (InterpolatePosition)
        transform().setLocalPosition(eng::Vec3::Lerp(previousLocalPosition, currentLocalPosition, lerp));
    if (InterpolateRotation)
        transform().setLocalRotation(eng::Quat::Slerp(previousLocalRotation, currentLocalRotation, lerp));
}

void RigidbodyInterpolationPhysics::RevertTransform() {
    if (InterpolatePosition) transform().setLocalPosition(currentLocalPosition);
    if (InterpolateRotation) transform().setLocalRotation(currentLocalRotation);
}

void RigidbodyInterpolationPhysics::ResetTransform() {
    // Equal samples make every lerp give the same pose, so a jump is not shown as a sweep.
    currentLocalPosition = previousLocalPosition = transform().localPosition();
    currentLocalRotation = previousLocalRotation = transform().localRotation();
}

void RigidbodyInterpolationPhysics::OnFirstFrame() {
    // Fills the samples before registering, so the manager cannot blend from the fields' default
    // values.
    ResetTransform();
    if (ManagerSimulationPhysics* m = ManagerSimulationPhysics::Instance.get()) {
        m->Register(*this);
        return;
    }
    eng::Log::Error("RigidbodyInterpolationPhysics on '" + object().name() +
                    "': no ManagerSimulationPhysics in the scene; the body is not smoothed");
}

void RigidbodyInterpolationPhysics::OnParentChanged() {
    UpdateTransform();
}

void RigidbodyInterpolationPhysics::OnDestroyed() {
    if (ManagerSimulationPhysics* m = ManagerSimulationPhysics::Instance.get()) m->Unregister(*this);
}
