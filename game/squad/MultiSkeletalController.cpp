/*
 * Drives a two-skeleton character once per frame: refresh the look point, copy bone rotations,
 * feed the legs animator the movement direction, then turn the upper body. LookPoint and LastPos
 * carry state between frames, and other components may write LookPoint or LookObject.
 */
#include "game/squad/MultiSkeletalController.h"

#include <algorithm>

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

using eng::Quat;
using eng::Vec3;

void MultiSkeletalController::SkeletalBindingInfo::Describe(eng::TypeInfo<SkeletalBindingInfo>& t) {
    t.Field("VisualBones", &SkeletalBindingInfo::VisualBones);
    t.Field("FunctionalBones", &SkeletalBindingInfo::FunctionalBones);
}

void MultiSkeletalController::Describe(eng::TypeInfo<MultiSkeletalController>& t) {
    t.Field("LegsAnimator", &MultiSkeletalController::LegsAnimator);
    t.Field("BodyAnimator", &MultiSkeletalController::BodyAnimator);
    t.Field("SkeletalBind", &MultiSkeletalController::SkeletalBind);
    t.Field("BodyRotationPoint", &MultiSkeletalController::BodyRotationPoint);
    t.Field("RunVector", &MultiSkeletalController::RunVector);
    t.Field("LookPoint", &MultiSkeletalController::LookPoint);
    t.Field("LookObject", &MultiSkeletalController::LookObject);
    t.Field("LastPos", &MultiSkeletalController::LastPos);
    t.Field("BodyAddAngle", &MultiSkeletalController::BodyAddAngle);
    t.Field("BodyAngleSpeed", &MultiSkeletalController::BodyAngleSpeed, eng::Rule().AtLeast(0));
}

void MultiSkeletalController::OnFirstFrame() {
    if (eng::Animator* legs = LegsAnimator.get()) legs->SetFloat("rndoffst", eng::Random::Range(-1.0f, 1.0f));
}

void MultiSkeletalController::OnUpdate() {
    // A live LookObject overwrites LookPoint every frame; when it is gone, the last point remains
    // the aim.
    if (const eng::SceneObject* look = LookObject.get()) LookPoint = look->transform().position();

    // The lists may differ in length; entries beyond the shorter one are ignored.
    const size_t pairs = std::min(SkeletalBind.VisualBones.size(), SkeletalBind.FunctionalBones.size());
    for (size_t i = 0; i < pairs; ++i) {
        eng::Transform* visual = SkeletalBind.VisualBones[i].get();
        const eng::Transform* functional = SkeletalBind.FunctionalBones[i].get();
        if (visual != nullptr && functional != nullptr) visual->setLocalRotation(functional->localRotation());
    }

    const Vec3 position = transform().position();
    // Normalised, so the animator gets a direction and not a speed: a move straight along the
    // character's own right gives Right 1 and Forward 0.
    RunVector = (position - LastPos).normalized();
    if (eng::Animator* legs = LegsAnimator.get()) {
        const Vec3 local = transform().InverseTransformDirection(RunVector);
        legs->SetFloat("Forward", local.z);
        legs->SetFloat("Right", local.x);
    }

    if (eng::Transform* body = BodyRotationPoint.get()) {
        const Vec3 flat{LookPoint.x - position.x, 0, LookPoint.z - position.z};
        // Skips the turn when the look point is almost directly above or below, where there is no
        // heading to compute.
        if (flat.sqrMagnitude() > 1e-12f) {
            Vec3 e = Quat::LookRotation(flat).eulerAngles();
            // Yaw alone gets the offset: a target along +x gives yaw 90, and BodyAddAngle 10 makes
            // it 100.
            const Quat aim = Quat::Euler(e.x, e.y + BodyAddAngle, e.z);
            body->setRotation(
                Quat::RotateTowards(body->rotation(), aim, BodyAngleSpeed * eng::Time::deltaTime()));
        }
    }
    // Must come after RunVector is computed, or the measured move would be zero.
    LastPos = position;
}
