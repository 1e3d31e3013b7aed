/*
 * Turns a transform's motion into three animator floats in two halves joined by the velocity
 * field: the physics step measures it in world axes, and the frame update rotates it into the
 * root's axes and writes it out. Frames between two physics steps reuse the last measured
 * velocity. The first-frame callback takes the animator and a starting position, so that the first
 * step has something to measure against.
 */
#include "avatar/objects/ObjectMovementAnimator.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void ObjectMovementAnimator::Describe(eng::TypeInfo<ObjectMovementAnimator>& t) {
    using M = ObjectMovementAnimator;
    t.Field("RootTransform", &M::RootTransform);
    t.Field("VelocityXName", &M::VelocityXName);
    t.Field("VelocityYName", &M::VelocityYName);
    t.Field("VelocityZName", &M::VelocityZName);
    t.Field("DampTimeName", &M::DampTimeName);
    t.Field("animator", &M::animator);
    t.Field("lastPosition", &M::lastPosition);
    t.Field("lastParent", &M::lastParent);
    t.Field("velocity", &M::velocity);
}

void ObjectMovementAnimator::OnFirstFrame() {
    animator = GetComponent<eng::Animator>();
    if (eng::Transform* root = RootTransform.get()) {
        lastPosition = root->localPosition();
        lastParent = root->parent();
    }
}

void ObjectMovementAnimator::OnPhysicsStep() {
    eng::Transform* root = RootTransform.get();
    if (!root) return;
    const eng::Transform* parent = lastParent.get();
    // Using the parent's current placement cancels the parent's motion: if an unrotated, unscaled
    // platform moves from x 0 to 3 while the root stays at local x 1, previous becomes 4, the
    // root's present x, and the velocity is 0.
    const eng::Vec3 previous = parent ? parent->TransformPoint(lastPosition) : lastPosition;
    const float step = eng::Time::deltaTime();
    if (step > 0) velocity = (root->position() - previous) / step;
    // Parent and local position are stored as a pair, since the position only has meaning in that
    // parent's space.
    lastParent = root->parent();
    lastPosition = root->localPosition();
}

void ObjectMovementAnimator::OnUpdate() {
    eng::Transform* root = RootTransform.get();
    eng::Animator* a = animator.get();
    if (!root || !a) return;
    const eng::Vec3 local = root->InverseTransformDirection(velocity);
    const float damp = a->GetFloat(DampTimeName);
    const float dt = eng::Time::deltaTime();
    a->SetFloat(VelocityXName, local.x, damp, dt);
    a->SetFloat(VelocityYName, local.y, damp, dt);
    a->SetFloat(VelocityZName, local.z, damp, dt);
}
