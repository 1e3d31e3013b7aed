// The stickman's controller: the body's state machine plays the lower body, a second one on the chest
// bone plays the upper body (attacks, and mirrors of walk, hurt and death), and the chest turns
// toward where the weapon shoots within maxAngleOffset degrees of its rest pose.
//
// Aim direction: the chest looks along the projectile's forward direction, flattened onto the ground
// plane (the weapons fire level shots). A single shot is already turned toward its target when it is
// handed over; a salvo's shots still carry the muzzle's facing, which is the character's own, so the
// chest then stays in its rest pose. A projectile pointing straight up or down (no ground-plane part)
// leaves the chest in its rest pose.
#pragma once

#include "engine/core/Quat.h"
#include "game/player/PlayerController.h"

class PlayerController_Stickman final : public PlayerController {
public:
    eng::Handle<eng::Animator> ChestAnimator;
    float maxAngleOffset = 60;
    eng::Quat start_local_rotation;

    PlayerController_Stickman() = default;
    PlayerController_Stickman(const PlayerController_Stickman&) = default;

    void Stop() override;
    void MakeStep() override;
    void OnDamage() override;
    void Death() override;
    void PlayAttackAnimation(int number) override;
    void SetTargetAim(eng::Transform& targetAim) override;

    static void Describe(eng::TypeInfo<PlayerController_Stickman>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Transform* Chest() const;
};
