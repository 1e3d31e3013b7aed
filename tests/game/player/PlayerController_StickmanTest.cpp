/*
 * Runs a stickman player, with separate body and chest animators, through aiming, walking, being
 * hurt and dying. Each test gets its player from Make, which fits the model before the first frame
 * and adds a joystick when there is a HUD. The tests then call the controller or change its health
 * and read the results from the animators, the health bar and the transforms.
 */
#include "game/player/PlayerController_Stickman.h"

#include <memory>

#include "engine/anim/StickmanAnimation.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Stickman.h"
#include "engine/scene/Engine.h"
#include "tests/game/player/PlayerScene.h"

namespace {

using player_test::Parts;
using player_test::PlayerScene;

class StickmanTest : public PlayerScene {
protected:
    eng::Animator* body = nullptr;
    eng::Animator* chest = nullptr;
    eng::SceneObject* joystick = nullptr;

    PlayerController_Stickman& Make(Parts parts = {}) {
        auto& p = Build<PlayerController_Stickman>(parts, [&](PlayerController_Stickman& s) {
            auto& model =
                eng::Stickman::Build(scene.engine(), &s.transform(), std::make_shared<eng::Material>("Hero"),
                                     eng::Stickman::CreateMesh());
            // AddAnimators returns the body's animator and hands back the chest's through the
            // pointer, so both fields are filled here, before the player's first frame.
            body = &eng::StickmanAnimation::AddAnimators(model, true, &chest);
            s.animator = body;
            s.ChestAnimator = chest;
            s.maxAngleOffset = 60;
        });
        // Build has already run one frame by now, so the HUD gets its joystick only after it.
        // Without a HUD the joystick stays null.
        if (hud != nullptr) {
            joystick = &scene.Create("Joystick");
            hud->joystickGO = joystick;
        }
        return p;
    }
    // A projectile leaving the muzzle facing `yaw` degrees about the vertical.
    eng::Transform& Shot(float yaw) {
        auto& shot = scene.Create("Bullet");
        shot.transform().setRotation(eng::Quat::Euler(0, yaw, 0));
        return shot.transform();
    }
};

TEST_F(StickmanTest, TheChestAimsOnlyWithinItsLimitFromTheRestPose) {
    auto& p = Make();
    const eng::Quat rest = chest->transform().localRotation();
    EXPECT_EQ(p.start_local_rotation, rest);

    // The body still faces +z, so a shot at yaw 45 is 45 degrees off rest, inside the limit of 60,
    // and forward.x becomes sin 45, about 0.707.
    p.SetTargetAim(Shot(45));
    EXPECT_NEAR(eng::Quat::Angle(chest->transform().localRotation(), rest), 45, 0.01f);
    EXPECT_NEAR(chest->transform().forward().x, std::sin(eng::kPi / 4), 1e-4f);

    p.SetTargetAim(Shot(-90));  // beyond 60 degrees: back to rest
    EXPECT_NEAR(eng::Quat::Angle(chest->transform().localRotation(), rest), 0, 0.01f);

    // Turned with the body: the limit is measured from the rest pose in the body's frame.
    p.transform().setRotation(eng::Quat::Euler(0, 90, 0));
    // With the body at yaw 90, a shot at 130 is only 40 degrees off. Measured from the world's
    // axes it would be 130 and be refused.
    p.SetTargetAim(Shot(130));
    EXPECT_NEAR(eng::Quat::Angle(chest->transform().localRotation(), rest), 40, 0.01f);

    // An attack puts the chest back in its rest pose and plays the numbered attack.
    p.PlayAttackAnimation(2);
    // The last shot left the chest 40 degrees off, so equality here shows that the attack itself
    // reset it.
    EXPECT_EQ(chest->transform().localRotation(), rest);
    EXPECT_EQ(chest->GetInteger("AttackNumber"), 2);
    EXPECT_TRUE(chest->IsTriggerSet("Attack"));
}

TEST_F(StickmanTest, WalkingAndHurtPlayOnTheChestAndStopResetsThem) {
    auto& p = Make();
    p.moveForward = true;
    scene.Step();
    EXPECT_FALSE(body->GetBool("IsPause"));
    EXPECT_FALSE(chest->GetBool("IsPause"));
    p.moveForward = false;
    p.Stop();
    // No frame runs between Stop and these checks, so they read what Stop itself did.
    EXPECT_TRUE(chest->GetBool("IsPause"));
    EXPECT_FALSE(chest->IsTriggerSet("Walk"));

    p.healthController->ChangeHP(-25);
    EXPECT_TRUE(chest->IsTriggerSet("Damage"));
    EXPECT_FALSE(body->IsTriggerSet("Damage"));
    EXPECT_FLOAT_EQ(healthBar->destoValue, 0.75f);
}

TEST_F(StickmanTest, DeathHidesTheJoystickAndHoldingItNoLongerWalks) {
    auto& p = Make();
    auto data = std::make_shared<AnimatorData>();
    // Equal bounds leave 1 as the only number in range, so both animators can be checked for an
    // exact value.
    data->MinDeathNumber = data->MaxDeathNumber = 1;
    p.animatorData = data;
    p.healthController->ChangeHP(-500);
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_TRUE(body->applyRootMotion);
    EXPECT_EQ(body->GetInteger("DeathNumber"), 1);
    EXPECT_EQ(chest->GetInteger("DeathNumber"), 1);
    EXPECT_FALSE(camera->enabled());
    // The killing hit reaches Death, not OnDamage: the bar is emptied there, at once.
    EXPECT_FLOAT_EQ(healthBar->destoValue, 0);
    EXPECT_FLOAT_EQ(healthBar->currentValue, 0);

    // Cleared first, so that a Walk trigger seen after the steps could only have been set while
    // dead.
    chest->ResetTrigger("Walk");
    p.moveForward = true;
    const eng::Vec3 at = p.transform().position();
    scene.Step(3);
    EXPECT_FALSE(chest->IsTriggerSet("Walk"));
    EXPECT_NEAR((p.transform().position() - at).magnitude(), 0, 0.5f);  // only the death's root motion
    p.PlayAttackAnimation(1);
    EXPECT_FALSE(chest->IsTriggerSet("Attack"));
}

TEST_F(StickmanTest, WorksWithoutAHud) {
    auto& p = Make(Parts{.hud = false});
    const eng::Handle<eng::SceneObject> obj(&p.object());
    p.healthController->ChangeHP(-10);
    // The first hit leaves the player alive and the second kills, so both paths run with no HUD.
    // The wait of 7.1 s just passes the removal 7 s after death.
    p.healthController->ChangeHP(-500);
    scene.StepSeconds(7.1f);
    EXPECT_FALSE(obj);
}

}  // namespace
