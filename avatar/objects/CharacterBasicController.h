// A physically simulated avatar that walks and jumps by its virtual inputs. Every frame it turns to
// the yaw of the view (its AvatarOverallInput's LookRotation, about the vertical only). Every physics
// step it probes the ground with a ray 0.2 units down from 0.1 above its position (default layers:
// put the avatar's own colliders on the ignore-raycast layer), and sets the body's velocity: the
// planar `MovementDirection` turned by that yaw times `MoveSpeed`, and upward `JumpPower` when
// grounded with `JumpButton` held (a held button jumps again on every grounded step), otherwise the
// body's own vertical speed. There is no acceleration: horizontal speed is set directly.
//
// IsGrounded tells OnLand on a change to grounded and OnAirborne on a change to airborne, then
// stores the value. Missing inputs read as no movement and no jump.
#pragma once

#include <string>

#include "avatar/input/AvatarEvent.h"
#include "avatar/input/AvatarOverallInput.h"
#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

class CharacterBasicController final : public eng::Component {
public:
    std::string MovementDirection = "Movement";
    std::string JumpButton = "Jump";
    eng::Handle<AvatarOverallInput> input;
    float MoveSpeed = 2;
    float JumpPower = 5;
    bool isGrounded = false;
    AvatarEvent<> OnLand;
    AvatarEvent<> OnAirborne;
    eng::Handle<eng::RigidBody> rigidbody;

    bool IsGrounded() const { return isGrounded; }
    void setIsGrounded(bool value);

    static void Describe(eng::TypeInfo<CharacterBasicController>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    eng::Quat Yaw() const;
};
