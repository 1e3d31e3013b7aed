// The player's character: walks forward while the joystick is held, faces the direction the joystick
// sets, takes contact damage from enemies, plays walk, hurt and death animations and, at death, hands
// the run over to the HUD. The run manager, the joystick and every weapon reach it through
// LevelManager::Instance->player.
//
// Walking, once per physics step (so the path does not depend on the frame rate), moves the transform
// along the ground it runs into (a 2-unit probe ahead against the run manager's ground layers slides
// the step along the surface normal) or, with physicMovement, pushes the rigid body. Contact damage lands
// once per contact start. Every attempted change of its health raises the PlayerGetHit signal for a negative
// amount, before immunity is tested, so refused hits are announced as well. At death: the death animation, a
// kinematic body, the follow camera switched off, the HUD's PlayerDie 2 s later and the object gone 7 s later
// (scaled time). Parts that may be missing (the HUD, its health bar, the follow camera, the signal hub) are
// skipped; the run-end is always scheduled.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RigidBody.h"
#include "game/run/Character_Base.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class PlayerController : public Character_Base {
public:
    eng::Handle<eng::Animator> animator;
    float speedWalk = 1;
    float speedRotate = 1;        // kept for designers; nothing reads it
    float deviationAngle = 0.1f;  // kept for designers; nothing reads it
    bool physicMovement = false;
    float forceMovement = 1000;
    eng::Handle<HealthController> healthController;
    float radiusSearchArea = 1;
    float angleDamage = 10;
    bool moveForward = false;
    eng::Vec3 targetForward;
    eng::Handle<eng::RigidBody> rigidbody;
    bool lockDamageAnimations = false;

    PlayerController() = default;
    PlayerController(const PlayerController&) = default;

    // From the health controller.
    void OnDamage() override;
    void Death() override;
    void OnChangeHP(float add_value) override;

    virtual void Stop();
    virtual void MakeStep();
    virtual void PlayAttackAnimation(int number);
    virtual void SetTargetAim(eng::Transform& targetAim);

    // Faces targetForward at once (world up as up). Does nothing once dead.
    void Movement();
    // Turns the body about its own up axis by `angle` degrees.
    void AlignmentAngle(float angle);
    // Starts the automatic melee cycle (a strike every 2.5 s while alive). Nothing in the game starts
    // it; it is here for characters built on this controller.
    void StartAttackCycle();

    // The player is alive: a health controller that still reports life.
    bool IsAlive() const;

    static void Describe(eng::TypeInfo<PlayerController>& t);

    // The melee strike's search: enemies inside the square of half side radiusSearchArea around the
    // player (strict) and inside the forward cone of full opening angleDamage (strict).
    void SearchTarget_Forward();
    // Whether `point` lies within `angleDiapason05` degrees (strict) of `look` seen from `center`; a
    // point on the centre counts as inside whenever the half angle is above 0.
    static bool CheckObjectInAngle(eng::Vec2 center, eng::Vec2 look, float angleDiapason05, eng::Vec2 point);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

    // The HUD's health bar target (the health fraction, held in [0, 1]), if the HUD and its bar
    // exist; once dead, the bar is shown empty at once. True when it was written.
    bool WriteHealthBar() const;
    // Switches the follow camera off and schedules the run-end and the object's removal.
    void HandOverDeath();

private:
    eng::Sequence AttackCycle();
    eng::Sequence ReleaseDamageLock();
};
