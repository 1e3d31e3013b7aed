/*
 * Keeps a chest animator in step with the base controller: MakeStep and Stop switch it between
 * walking and paused, while damage, death and attacks fire its triggers. SetTargetAim bypasses the
 * animator and turns the chest bone directly. All of this shares start_local_rotation, which
 * OnFirstFrame must have captured before the other methods restore it or measure against it. With
 * no chest animator the upper-body work drops out, but the base calls, the health bar and the
 * body's death still run.
 */
#include "game/player/PlayerController_Stickman.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/leveling/UI_MainManager.h"

void PlayerController_Stickman::Describe(eng::TypeInfo<PlayerController_Stickman>& t) {
    t.Base<PlayerController>();
    t.Field("ChestAnimator", &PlayerController_Stickman::ChestAnimator);
    t.Field("maxAngleOffset", &PlayerController_Stickman::maxAngleOffset);
}

eng::Transform* PlayerController_Stickman::Chest() const {
    // The handle is resolved on each call rather than cached, so callers must test the result for
    // null every time.
    eng::Animator* chest = ChestAnimator.get();
    return chest != nullptr ? &chest->transform() : nullptr;
}

void PlayerController_Stickman::OnFirstFrame() {
    PlayerController::OnFirstFrame();  // the health bar is skipped there when the HUD has none
    // Later resets and the angle check all refer to this value, so it has to be read before
    // anything turns the chest.
    if (eng::Transform* chest = Chest()) start_local_rotation = chest->localRotation();
}

void PlayerController_Stickman::MakeStep() {
    PlayerController::MakeStep();
    // The base step has already run for a dead character; only the chest's part is held back.
    if (!IsAlive()) return;
    // Clears any turn SetTargetAim left behind, so the walk starts from the rest pose.
    if (eng::Transform* chest = Chest()) chest->setLocalRotation(start_local_rotation);
    if (eng::Animator* c = ChestAnimator.get()) {
        c->SetBool("IsPause", false);
        c->SetTrigger("Walk");
    }
}

void PlayerController_Stickman::Stop() {
    PlayerController::Stop();
    if (eng::Transform* chest = Chest()) chest->setLocalRotation(start_local_rotation);
    if (eng::Animator* c = ChestAnimator.get()) {
        // A Walk trigger not yet consumed could otherwise start the walk again after the stop.
        c->ResetTrigger("Walk");
        c->SetBool("IsPause", true);
    }
}

void PlayerController_Stickman::OnDamage() {
    // Written before the early returns, so the bar follows the damage even when the animation is
    // locked.
    WriteHealthBar();
    if (lockDamageAnimations || !IsAlive()) return;
    eng::Animator* c = ChestAnimator.get();
    if (c == nullptr) return;
    if (animatorData) c->SetInteger("DamageNumber", animatorData->RandomDamageNumber());
    c->SetTrigger("Damage");
}

void PlayerController_Stickman::Death() {
    if (const UI_MainManager* hud = UI_MainManager::Instance.get()) {
        if (eng::SceneObject* joystick = hud->joystickGO.get()) joystick->SetActive(false);
    }
    eng::Animator* body = animator.get();
    eng::Animator* chest = ChestAnimator.get();
    if (body != nullptr) body->applyRootMotion = true;
    if (animatorData) {
        // One draw serves both animators; separate draws could give the upper and lower body
        // different death variants.
        const int number = animatorData->RandomDeathNumber();
        if (body != nullptr) body->SetInteger("DeathNumber", number);
        if (chest != nullptr) chest->SetInteger("DeathNumber", number);
    }
    if (body != nullptr) body->SetTrigger("Death");
    if (chest != nullptr) chest->SetTrigger("Death");
    if (eng::RigidBody* rb = rigidbody.get()) rb->setKinematic(true);
    WriteHealthBar();  // the killing hit reaches Death, not OnDamage: the bar empties here
    HandOverDeath();
}

void PlayerController_Stickman::PlayAttackAnimation(int number) {
    if (!IsAlive()) return;
    eng::Animator* c = ChestAnimator.get();
    if (c == nullptr) return;
    c->ResetTrigger("Attack");
    // This discards an earlier aim, so SetTargetAim has to come after this call for the turn to
    // last.
    c->transform().setLocalRotation(start_local_rotation);
    c->SetInteger("AttackNumber", number);
    c->SetTrigger("Attack");
}

void PlayerController_Stickman::SetTargetAim(eng::Transform& targetAim) {
    eng::Transform* chest = Chest();
    if (chest == nullptr) return;
    eng::Vec3 aim = targetAim.forward();
    // A forward of (0, 0.6, 0.8) becomes (0, 0, 0.8) here and (0, 0, 1) once normalized.
    aim.y = 0;
    if (aim.sqrMagnitude() < 1e-8f) return;  // straight up or down: nothing to turn toward
    chest->setRotation(eng::Quat::LookRotation(aim.normalized(), eng::Vec3::up()));
    // The world rotation is set first and read back as a local one, which takes the parent's
    // facing out of the comparison. Beyond the limit the chest returns to rest instead of stopping
    // at the edge: with 60, a turn of 45 degrees stays and one of 75 becomes 0.
    if (eng::Quat::Angle(chest->localRotation(), start_local_rotation) > maxAngleOffset)
        chest->setLocalRotation(start_local_rotation);
}
