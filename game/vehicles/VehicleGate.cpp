/*
 * Polls the opener's distance each frame, keeps the result as the open state, and drives the
 * animator and the sliding leaf from it. The leaf's closed position is recorded at the first
 * frame, before any sliding.
 */
#include "game/vehicles/VehicleGate.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

using eng::Vec3;

void VehicleGate::Describe(eng::TypeInfo<VehicleGate>& t) {
    t.Field("door", &VehicleGate::door);
    t.Field("opener", &VehicleGate::opener);
    t.Field("leaf", &VehicleGate::leaf);
    t.Field("openDistance", &VehicleGate::openDistance, eng::Rule().AtLeast(0));
    t.Field("openHeight", &VehicleGate::openHeight);
    t.Field("slideSpeed", &VehicleGate::slideSpeed, eng::Rule().AtLeast(0));
}

void VehicleGate::OnFirstFrame() {
    if (const eng::Transform* l = leaf.get()) leafClosed_ = l->localPosition();
}

void VehicleGate::OnUpdate() {
    const eng::Transform* point = door.enteringPoint.get();
    const Vec3 at = point ? point->position() : transform().position();
    const eng::Transform* who = opener.get();
    const bool near = who && Vec3::Distance(who->position(), at) <= openDistance;
    // The animator is told only when the state flips; a missing opener counts as far away.
    if (near != open_) {
        open_ = near;
        if (eng::Animator* a = door.doorAnimator.get()) a->SetBool("Open", open_);
    }
    if (eng::Transform* l = leaf.get()) {
        // The goal is measured from the closed position, so reversing halfway adds no drift.
        // Rising 3 units at 4 a second takes 0.75 seconds.
        const Vec3 goal = leafClosed_ + Vec3::up() * (open_ ? openHeight : 0.0f);
        l->setLocalPosition(Vec3::MoveTowards(l->localPosition(), goal, slideSpeed * eng::Time::deltaTime()));
    }
}
