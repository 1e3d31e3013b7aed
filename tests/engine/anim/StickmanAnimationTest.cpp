/*
 * Drives the stickman's animation state machines in a small test scene and checks the states they
 * reach and the bone poses that result. A fixture builds a stickman with one animator for the body
 * and, by default, a second for the chest; tests set parameters and triggers, step the scene frame
 * by frame, then read state names, bone transforms and a skinned vertex. Since parameters act only
 * when the scene steps, each test sets its inputs before stepping and its expectations after. The
 * last test takes the content route instead, and checks that controller files give back the same
 * shared controller objects.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Stickman.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// A stickman with its animators in a scene of its own. The chest pointer is filled in by
// AddAnimators and starts as null, so code that must also work without a separate chest has to
// test it first.
struct Man {
    test::TestScene scene;
    SceneObject* root;
    Animator* body;
    Animator* chest = nullptr;

    explicit Man(bool separateChest = true) {
        AnimationSystem::Install(scene.engine());
        root = &Stickman::Build(scene.engine());
        body = &StickmanAnimation::AddAnimators(*root, separateChest, &chest);
    }
    // Dereferences the search result directly, so the name must belong to an object in the
    // stickman's hierarchy.
    Transform& Bone(const char* name) { return *FindIn(root->transform(), name); }
    // Depth-first search that tests the given transform before its children, so the first match in
    // that order wins. It returns null when nothing in the subtree has the name.
    static Transform* FindIn(Transform& t, const char* name) {
        if (t.object().name() == name) return &t;
        for (Transform* c : t.children())
            if (Transform* f = FindIn(*c, name)) return f;
        return nullptr;
    }
    // Sets the inputs again before every step, the way game code would while a character keeps
    // moving, and gives both machines the same ones so that legs and arms start together. One pass
    // is one frame.
    void Walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            body->SetBool("IsPause", false);
            body->SetTrigger("Walk");
            if (chest) {
                chest->SetBool("IsPause", false);
                chest->SetTrigger("Walk");
            }
            scene.Step();
        }
    }
};

// Degrees between the bone's local rotation and identity. The result has no sign: it tells how far
// a limb has swung, not which way.
float Angle(const Transform& t) {
    return Quat::Angle(Quat::identity(), t.localRotation());
}

TEST(StickmanAnimation, ControllersAreValidAndCarryTheGameParameters) {
    for (StickmanRig rig : {StickmanRig::FullBody, StickmanRig::LowerBody, StickmanRig::UpperBody}) {
        ControllerRef c = StickmanAnimation::Controller(rig);
        // Validate describes the first thing wrong as text, so an empty string means the
        // controller is valid.
        EXPECT_EQ(c->Validate(), "");
        for (const char* p :
             {"IsPause", "Walk", "Damage", "Death", "Attack", "DamageNumber", "DeathNumber", "AttackNumber"})
            EXPECT_GE(c->FindParameter(p), 0) << p;
    }
    // Two requests for the same rig must give the same controller object, not two equal ones.
    EXPECT_EQ(StickmanAnimation::Controller(StickmanRig::LowerBody),
              StickmanAnimation::Controller(StickmanRig::LowerBody));
}

TEST(StickmanAnimation, WalkSwingsTheLegsInOppositePhaseAndIdleReturnsThem) {
    Man m;
    Transform& legL = m.Bone(StickmanBone::kUpperLegL);
    Transform& legR = m.Bone(StickmanBone::kUpperLegR);
    Transform& armL = m.Bone(StickmanBone::kUpperArmL);
    m.scene.Step(2);
    EXPECT_EQ(m.body->currentStateName(), "Idle");
    EXPECT_NEAR(Angle(legL), 0.0f, 1e-3f);

    // A quarter cycle (0.2 s) after the blend: each leg is near the top of its swing.
    m.Walk(5 + 10);  // 0.1 s blend, then 0.2 s of walking at 0.02 s a frame
    EXPECT_EQ(m.body->currentStateName(), "Walk");
    EXPECT_EQ(m.chest->currentStateName(), "Walk");
    // Angle cannot tell forward from back, so the test turns a downward vector by each leg's
    // rotation. The z parts then have opposite signs, and a negative product, when the legs swing
    // opposite ways.
    Vec3 downL = legL.localRotation() * Vec3::down();
    Vec3 downR = legR.localRotation() * Vec3::down();
    EXPECT_GT(Angle(legL), 20.0f);
    EXPECT_GT(Angle(legR), 20.0f);
    EXPECT_LT(downL.z * downR.z, 0.0f) << "one leg forward, the other back";
    EXPECT_GT(Angle(armL), 15.0f) << "the chest's own machine swings the arms";

    // The mesh follows: a vertex of the left shin is no longer where it was at rest.
    auto* smr = m.root->GetComponent<SkinnedMeshRenderer>();
    int shin = Stickman::BoneIndex(StickmanBone::kLowerLegL);
    // The search has no end check; it relies on the mesh having a vertex whose first bone index is
    // the left shin.
    int v = 0;
    while (smr->sharedMesh->boneWeights()[static_cast<size_t>(v)].boneIndex[0] != shin) ++v;
    EXPECT_GT((smr->SkinnedVertex(v) - smr->sharedMesh->positions()[static_cast<size_t>(v)]).magnitude(),
              0.05f);

    // Stop: reset the trigger, pause; the legs come back to rest.
    m.body->ResetTrigger("Walk");
    m.body->SetBool("IsPause", true);
    // Only the body's machine was told to stop. The chest keeps its last inputs, which is why the
    // checks below look at the body's state and a leg, not at the arms.
    m.scene.Step(20);
    EXPECT_EQ(m.body->currentStateName(), "Idle");
    EXPECT_NEAR(Angle(legL), 0.0f, 1e-3f);
}

TEST(StickmanAnimation, NumberedDamageDeathAndAttackPickTheirVariants) {
    Man m;
    m.scene.Step();
    // The number is set before the trigger, so it is in place when the step chooses a variant: 3
    // leads to Attack3 and 1 to Hurt1. The two machines act independently in the same frame.
    m.chest->SetInteger("AttackNumber", 3);
    m.chest->SetTrigger("Attack");
    m.body->SetInteger("DamageNumber", 1);
    m.body->SetTrigger("Damage");
    m.scene.Step();
    EXPECT_EQ(m.chest->currentStateName(), "Attack3");
    EXPECT_EQ(m.body->currentStateName(), "Hurt1");
    m.scene.StepSeconds(0.8f);
    EXPECT_EQ(m.chest->currentStateName(), "Idle");
    EXPECT_EQ(m.body->currentStateName(), "Idle");

    m.body->SetInteger("DamageNumber", 7);  // out of range: the first variant
    m.body->SetTrigger("Damage");
    m.scene.Step();
    EXPECT_EQ(m.body->currentStateName(), "Hurt0");

    // Death with root motion: the body falls on its back and slides back a little.
    m.body->applyRootMotion = true;
    m.body->SetInteger("DeathNumber", 0);
    m.body->SetTrigger("Death");
    m.chest->SetTrigger("Death");
    m.scene.Step();
    EXPECT_EQ(m.body->currentStateName(), "Death0");
    EXPECT_EQ(m.chest->currentStateName(), "Death0");
    m.scene.StepSeconds(1.5f);
    EXPECT_LT(m.root->transform().position().z, -0.3f);
    Transform& head = m.Bone(StickmanBone::kHead);
    EXPECT_LT(head.position().y, 0.4f) << "lying down";
    // Measured against the root's z, not zero, because root motion has already moved the root back
    // by more than 0.3.
    EXPECT_LT(head.position().z, m.root->transform().position().z) << "head toward the back";
    // Dead stays dead.
    m.body->SetTrigger("Damage");
    m.body->SetTrigger("Walk");
    m.scene.Step(10);
    EXPECT_EQ(m.body->currentStateName(), "Death0");
}

TEST(StickmanAnimation, ChestMachineLeavesTheChestRotationToAimingCode) {
    Man m;
    Transform& chest = m.Bone(StickmanBone::kChest);
    Quat aim = Quat::AngleAxis(30, Vec3::up());
    m.scene.Step();
    // Set once and not repeated, so a chest rotation written by either machine during the 30
    // frames would remain visible at the end.
    chest.setLocalRotation(aim);
    m.chest->SetTrigger("Attack");
    m.Walk(30);
    EXPECT_NEAR(Quat::Angle(chest.localRotation(), aim), 0.0f, 1e-3f);
}

// Content files name the stickman's controllers by builder and get the shared ones; anything else
// in such a file is refused with the member named.
TEST(StickmanAnimation, ControllerFilesNameTheSharedControllersByBuilder) {
    AssetLibrary library;
    const struct {
        const char* builder;
        StickmanRig rig;
    } rigs[] = {{"StickmanFullBody", StickmanRig::FullBody},
                {"StickmanLowerBody", StickmanRig::LowerBody},
                {"StickmanUpperBody", StickmanRig::UpperBody}};
    for (const auto& r : rigs) {
        Json file = {{"kind", "animatorController"}, {"builder", r.builder}};
        auto c = library.ReadKindAsset(file, *TypeOf<AnimatorController>(), "anim/Rig.json");
        // Compares addresses: the file must yield the shared controller itself, not a copy with
        // equal content.
        EXPECT_EQ(c.get(), StickmanAnimation::Controller(r.rig).get()) << r.builder;
    }

    const struct {
        Json file;
        const char* message;
    } broken[] = {
        {{{"kind", "animatorController"}, {"builder", "StickmanTail"}},
         "file 'anim/Rig.json', field 'builder': unknown controller builder 'StickmanTail' "
         "(StickmanFullBody, "
         "StickmanLowerBody, StickmanUpperBody)"},
        {{{"kind", "animatorController"}, {"builder", 3}},
         "file 'anim/Rig.json', field 'builder': expected a builder name, got an integer (StickmanFullBody, "
         "StickmanLowerBody, StickmanUpperBody)"},
        {{{"kind", "animatorController"}, {"builder", "StickmanFullBody"}, {"states", Json::array()}},
         "file 'anim/Rig.json', field 'states': a controller named by its builder takes no other member"},
    };
    for (const auto& b : broken) {
        EXPECT_FALSE(library.ReadKindAsset(b.file, *TypeOf<AnimatorController>(), "anim/Rig.json"));
        EXPECT_EQ(library.lastError().ToString(), b.message);
    }
}

}  // namespace
}  // namespace eng
