/*
 * Runs enemies through spawning, chasing and dying in small scenes, and reads the results from
 * bodies, drops, counters and static lists. Most tests use a fixture whose `Build` makes the
 * player and the run, then place enemies, step once so that these register themselves, and kill
 * through `ChangeHP`. Much of a death happens inside that call, so many checks follow it without
 * another step. The alive count is static and outlives a scene, which is why it is reset before
 * use.
 */
#include "game/enemies/EnemyController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Dismemberment.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Stickman.h"
#include "engine/ui/Text.h"
#include "game/crowdtest/SimplestAI.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/loot/LootboxController.h"
#include "tests/game/player/PlayerScene.h"

namespace {

using player_test::PlayerScene;

// Marks a dropped object with the index of the template it came from.
class DropTag : public eng::Component {
public:
    int kind = 0;
    DropTag() = default;
    DropTag(const DropTag&) = default;
};

// Stores the address of the list it is given instead of playing it, so a test can tell the enemy's
// own list from a copy. The pointer stays null until `PlayLoot` runs.
class RecordingChest : public LootboxController {
public:
    AwardsList* received = nullptr;
    RecordingChest() = default;
    RecordingChest(const RecordingChest&) = default;
    void PlayLoot(AwardsList& list) override { received = &list; }
};

// The template is scaled to 2 on purpose: a drop found at scale 1 proves that the enemy sets the
// scale itself and doesn't keep the template's.
eng::TemplateRef Tagged(int kind) {
    auto t = std::make_shared<eng::ObjectTemplate>("Drop" + std::to_string(kind));
    t->root().transform().setLocalScale({2, 2, 2});
    t->root().AddComponent<DropTag>().kind = kind;
    return t;
}

// The position in this list is what the drop roll selects by, and each tag equals its index: 0 to
// 2 are the crystals, 3 is the coins.
std::vector<eng::TemplateRef> AllDrops() {
    return {Tagged(0), Tagged(1), Tagged(2), Tagged(3)};
}

// Scripted uniform draws, handed out in order.
std::function<float(float, float)> Script(std::vector<float> values) {
    // The position is shared, so copies of the returned function continue one sequence instead of
    // each starting over. Once the values run out, a draw gives the lower bound of its range.
    auto next = std::make_shared<size_t>(0);
    return [values = std::move(values), next](float a, float) {
        return *next < values.size() ? values[(*next)++] : a;
    };
}

std::shared_ptr<eng::AnimatorController> Triggers() {
    auto c = std::make_shared<eng::AnimatorController>("Enemy");
    for (const char* t : {"Walk", "Damage", "Death"}) c->AddParameter(t, eng::AnimatorParameterKind::Trigger);
    c->AddParameter("DeathNumber", eng::AnimatorParameterKind::Int);
    c->AddState("Idle", nullptr);
    return c;
}

class EnemyControllerTest : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        // A count left by an earlier test would otherwise be added to this one's.
        EnemyController::AliveEnemies = 0;
    }

    // An enemy on a capsule body without gravity.
    EnemyController& BodyEnemy(eng::Vec3 at) {
        EnemyController& e = Enemy(at);
        e.object().AddComponent<eng::CapsuleCollider>(0.4f, 1.8f);
        auto& rb = e.object().AddComponent<eng::RigidBody>();
        rb.setUseGravity(false);
        e.rigidbody = &rb;
        return e;
    }

    std::vector<DropTag*> Drops() { return scene.engine().FindAll<DropTag>(); }
};

struct DropCase {
    float crystalDraw;
    float coinsDraw;
    int crystal;  // template index, -1: none
    bool coins;
};

// The crystal draw picks template 2 below 0.02, 1 below 0.1, 0 below 0.4 and nothing from there
// on; each limit itself belongs to the next band. Coins have a draw of their own, below 0.2, so
// 0.05 with 0.0 leaves both a crystal and coins.
TEST_F(EnemyControllerTest, TheDropRollUsesCumulativeThresholdsAndIndependentCoins) {
    const DropCase cases[] = {
        {0.0f, 0.5f, 2, false}, {0.019f, 0.5f, 2, false}, {0.02f, 0.5f, 1, false}, {0.099f, 0.5f, 1, false},
        {0.1f, 0.5f, 0, false}, {0.399f, 0.5f, 0, false}, {0.4f, 0.5f, -1, false}, {0.4f, 0.199f, -1, true},
        {0.05f, 0.0f, 1, true}, {0.9f, 0.2f, -1, false},
    };
    Build();
    for (const DropCase& c : cases) {
        SCOPED_TRACE("crystal draw " + std::to_string(c.crystalDraw) + ", coins draw " +
                     std::to_string(c.coinsDraw));
        // Drops of the previous case must be gone at once, since the search below would count them
        // for this one.
        for (DropTag* d : Drops()) scene.engine().DestroyImmediate(&d->object());
        EnemyController& e = Enemy({3, 2, 4});
        e.crystalPrefabs = AllDrops();
        // The order matters: crystal, coins, then the x and z shifts of the coins. With 0.5 and
        // 1.0, an enemy at (3, 2, 4) leaves its coins at (3.5, 0, 5).
        e.dropDraw = Script({c.crystalDraw, c.coinsDraw, 0.5f, 1.0f});
        scene.Step();
        e.healthController->ChangeHP(-1000);

        std::optional<eng::Vec3> crystal, coins;
        for (DropTag* d : Drops()) {
            EXPECT_EQ(d->transform().localScale(), eng::Vec3(1, 1, 1));
            (d->kind == 3 ? coins : crystal) = d->transform().position();
            if (d->kind != 3) {
                EXPECT_EQ(d->kind, c.crystal);
            }
        }
        EXPECT_EQ(crystal.has_value(), c.crystal >= 0);
        EXPECT_EQ(coins.has_value(), c.coins);
        if (crystal) {
            EXPECT_EQ(*crystal, eng::Vec3(3, 0, 4));  // on the ground plane, not at the body
        }
        if (coins) {
            EXPECT_EQ(*coins, eng::Vec3(3.5f, 0, 5));
        }
        scene.Step();
    }
}

TEST_F(EnemyControllerTest, AKillLeavesAnInertCountedCorpse) {
    Build();
    auto& label = scene.Create("Kills").AddComponent<eng::Text>();
    hud->enemyCounterText = &label;
    // Earlier runs' kills are in the record: the HUD counts this run's only.
    run->playerData->enemiesKilled = 279;
    // The round trip through the save makes 279 the starting record, so the next kill stores 280
    // while the label shows 280 - 279 = 1.
    run->playerData->SaveData();
    run->playerData->LoadData(LevelManager::playerPrefsKey, nullptr);
    const int killsBefore = run->playerData->enemiesKilled;
    EnemyController& other = BodyEnemy({-3, 1, 0});
    EnemyController& e = BodyEnemy({3, 1, 0});
    e.damage = 5;
    scene.Step();
    ASSERT_EQ(EnemyController::AliveEnemies, 2);

    // All the checks up to the drops read the state right after this call, with no frame in
    // between: a corpse must not push, hurt or be counted even for the rest of the current frame.
    e.healthController->ChangeHP(-1000);
    EXPECT_EQ(EnemyController::enemies, std::vector<EnemyController*>{&other});
    EXPECT_EQ(EnemyController::AliveEnemies, 1);
    EXPECT_EQ(run->playerData->enemiesKilled, killsBefore + 1);
    EXPECT_EQ(label.text, "1");
    EXPECT_EQ(e.object().layer(), EnemyController::kCorpseLayer);
    EXPECT_TRUE(e.rigidbody->isKinematic());
    EXPECT_EQ(e.damage, 0);
    EXPECT_FALSE(e.object().GetComponent<eng::Collider>()->enabled());
    EXPECT_TRUE(Drops().empty());  // no drop templates: nothing dropped, the death still ran on
    // Without the body budget the corpse stays.
    scene.StepSeconds(12);
    EXPECT_FALSE(e.isBeingDestroyed());
}

// The corpse takes one of the pool's 4 elements at death, leaving 3, and gives it back when it
// goes. With a lifetime of 1.5 s it is still there after 1.2 s and gone after 1.7 s.
TEST_F(EnemyControllerTest, WithABodyBudgetACorpseGoesAfterItsLifetime) {
    auto& settingsObj = scene.Create("Budget");
    auto& pool = settingsObj.AddComponent<ObjectLimitPool>();
    pool.Capacity = 4;
    pool.ElementsPerUpdate = 4;
    auto& settings = settingsObj.AddComponent<LevelQualitySettings>();
    settings.DeadBodyLifetime = 1.5f;
    settings.BodiesPool = &pool;
    Build();
    EnemyController& e = BodyEnemy({3, 1, 0});
    scene.Step();
    // The lifetime is a static of the enemy class and has the settings' value only after the scene
    // has stepped, so the kill comes after this check.
    ASSERT_EQ(EnemyController::BodyLifetime, 1.5f);
    e.healthController->ChangeHP(-1000);
    EXPECT_EQ(pool.freeElements, 3);
    eng::Handle<eng::SceneObject> corpse = &e.object();
    scene.StepSeconds(1.2f);
    EXPECT_TRUE(corpse);
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(corpse);
    EXPECT_EQ(pool.freeElements, 4);
}

TEST_F(EnemyControllerTest, AwardsAreHandedToAChestWhereTheEnemyDied) {
    Build();
    auto chest = std::make_shared<eng::ObjectTemplate>("Chest");
    chest->root().AddComponent<RecordingChest>();
    run->lootboxPrefab = chest;
    EnemyController& e = Enemy({4, 3, -2});
    e.awards.push_back(std::make_shared<Awards>(nullptr, 2));
    scene.Step();
    e.healthController->ChangeHP(-1000);
    auto* made = scene.engine().FindFirst<RecordingChest>();
    ASSERT_NE(made, nullptr);
    // Compares addresses: the chest gets the enemy's own list, not a copy of it.
    EXPECT_EQ(made->received, &e.awards);
    EXPECT_FLOAT_EQ(made->transform().position().x, 4);
    EXPECT_FLOAT_EQ(made->transform().position().z, -2);
}

// Both rolls succeed here, 0.3 for crystal 0 and 0.0 for coins, but the list ends before index 3.
// The coins are skipped, one drop remains, and the rest of the death still has to run. The empty
// log at the end shows that the absent parts are tolerated silently.
TEST(EnemyControllerAlone, DeathRunsToItsEndWithoutRunManagerHudOrAllTemplates) {
    eng::test::TestScene scene;
    EnemyController::AliveEnemies = 0;
    auto& obj = scene.Create("Enemy");
    auto& e = obj.AddComponent<EnemyController>();
    e.healthController = &obj.AddComponent<HealthController>();
    e.crystalPrefabs = {Tagged(0), Tagged(1), Tagged(2)};  // no coins template
    e.dropDraw = Script({0.3f, 0.0f, 0.5f, 0.5f});         // a small crystal and coins
    auto& model = scene.Create("Model", &obj);
    auto& d = model.AddComponent<eng::Dismemberment>();
    d.fragments = {{"Head", &scene.Create("Head", &model).transform()}};
    auto& runner = obj.AddComponent<SimplestAI>();  // a crowd agent on the enemy stops with it
    scene.Step();
    ASSERT_EQ(EnemyController::AliveEnemies, 1);

    e.healthController->ChangeHP(-1000);
    EXPECT_FALSE(runner.enabled());
    EXPECT_EQ(runner.runningSequenceCount(), 0);
    EXPECT_EQ(EnemyController::AliveEnemies, 0);
    EXPECT_TRUE(EnemyController::enemies.empty());
    EXPECT_EQ(obj.layer(), EnemyController::kCorpseLayer);
    auto drops = scene.engine().FindAll<DropTag>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->kind, 0);
    scene.Step();
    EXPECT_TRUE(scene.log().lines().empty());
}

// The body already moves at 5. With a cap of 3 it gets no push but isn't braked either, so it
// stays at 5; with a cap of 10 the push adds to it.
TEST_F(EnemyControllerTest, TheAlternativePushStopsAtTheSpeedCap) {
    struct Case {
        float speed;
        bool pushed;
    };
    Build();
    for (Case c : {Case{3, false}, Case{10, true}}) {
        SCOPED_TRACE(c.speed);
        EnemyController& e = BodyEnemy({0, 1, 10});
        e.AlternativeMovement = true;
        e.speed = c.speed;
        e.pushForce = 600;
        e.rigidbody->setVelocity({0, 0, -5});  // already 5 units per second toward the player
        scene.Step(3);
        // The player is toward -z from here, so the sign is turned to make approaching positive.
        const float forwardSpeed = -e.rigidbody->velocity().z;
        if (c.pushed)
            EXPECT_GT(forwardSpeed, 5.1f);
        else
            EXPECT_NEAR(forwardSpeed, 5, 1e-3f);
        scene.engine().Destroy(e.object());
        scene.Step();
    }
}

// The first enemy is 5 above and 5 away from the player, so looking straight at it gives a forward
// of about (0, -0.71, -0.71). The alternative mode drops the height difference and keeps forward
// level at (0, 0, 1).
TEST_F(EnemyControllerTest, AnEnemyOnALedgeTiltsTowardThePlayerOnlyInDefaultMode) {
    Build();  // the player stands at (0, 1, 0)
    EnemyController& tilted = Enemy({0, 6, 5});
    EnemyController& level = Enemy({0, 6, -5});
    level.AlternativeMovement = true;
    scene.Step(2);
    EXPECT_LT(tilted.transform().forward().y, -0.5f);
    EXPECT_LT(tilted.transform().forward().z, 0);
    EXPECT_NEAR(level.transform().forward().y, 0, 1e-5f);
    EXPECT_NEAR(level.transform().forward().z, 1, 1e-5f);
}

// The 2-unit probe ahead: terrain in reach turns the push along its surface; other layers do not.
TEST_F(EnemyControllerTest, APushMeetingTerrainAheadFollowsItsSurface) {
    struct Case {
        const char* name;
        int rampLayer;
        bool climbs;
    };
    Build();  // the player stands at (0, 1, 0); terrain is layer 9
    for (const Case& c :
         {Case{"terrain ramp", player_test::kGroundLayer, true}, Case{"other layer", 0, false}}) {
        SCOPED_TRACE(c.name);
        auto& ramp = scene.Create("Ramp");
        ramp.setLayer(c.rampLayer);
        // Its top face looks up and toward the enemy.
        ramp.transform().SetPositionAndRotation(
            {0, 1, 4.5f}, eng::Quat::FromToRotation(eng::Vec3::up(), eng::Vec3{0, 1, 1}.normalized()));
        ramp.AddComponent<eng::BoxCollider>(eng::Vec3{4, 0.2f, 4});
        EnemyController& e = BodyEnemy({0, 1, 6});  // facing -z, the ramp's face about 1.4 units ahead
        e.speed = 3000;
        scene.Step(2);
        const eng::Vec3 v = e.rigidbody->velocity();
        EXPECT_LT(v.z, 0);
        // On the 45-degree face a push along -z loses its part into the surface and becomes (0,
        // 0.5, -0.5) per unit, which climbs. A ramp on another layer leaves the push level.
        if (c.climbs)
            EXPECT_GT(v.y, 0.1f);
        else
            EXPECT_NEAR(v.y, 0, 1e-4f);
        // Both objects go before the next case, whose ramp stands in the same place.
        scene.engine().Destroy(e.object());
        scene.engine().Destroy(ramp);
        scene.Step();
    }
}

TEST_F(EnemyControllerTest, EnemiesStandStillWhileThePlayerIsDead) {
    auto& p = Build();
    EnemyController& e = BodyEnemy({0, 1, 8});
    e.speed = 3000;
    scene.Step();
    p.healthController->ChangeHP(-100000);
    scene.Step();  // the push made while the player lived still acts in this frame's step
    // The body has no gravity, so any later change of this velocity would have to come from a push
    // or from braking by the enemy. The comparison below is therefore exact.
    const eng::Vec3 momentum = e.rigidbody->velocity();
    ASSERT_LT(momentum.z, 0);
    // A heading that doesn't face the player, which a living target would make the enemy correct.
    const eng::Quat away = eng::Quat::Euler(0, 90, 0);
    e.transform().setRotation(away);
    scene.Step(3);
    EXPECT_EQ(e.rigidbody->velocity(), momentum);
    EXPECT_NEAR(eng::Quat::Angle(e.transform().rotation(), away), 0, 1e-3f);
}

// The dead enemy stands close enough to be listed, so only its death keeps it out, while the one
// at x = 20 is left out for its place. The result keeps the order in which the enemies were
// created.
TEST_F(EnemyControllerTest, OnlyLivingEnemiesOnScreenAreListed) {
    Build();  // the player stands at (0, 1, 0)
    run->leftDownOffsets = {5, 5};
    run->rightUpOffsets = {5, 5};
    EnemyController& near = Enemy({1, 1, 1});
    Enemy({20, 1, 0});
    EnemyController& dead = Enemy({-2, 1, 2});
    EnemyController& near2 = Enemy({4, 1, -4});
    scene.Step();
    dead.healthController->ChangeHP(-1000);
    const std::vector<EnemyController*> expected{&near, &near2};
    EXPECT_EQ(EnemyController::GetEnemiesInScreen(), expected);
    // Starts with a stale entry to show that this overload replaces the contents of the vector and
    // doesn't append to them.
    std::vector<EnemyController*> reused{&dead};
    EnemyController::GetEnemiesInScreen(reused);
    EXPECT_EQ(reused, expected);
}

// Whether the animator and the dismemberment component are designer-set or found, "Walk" fires and
// the cut callback is registered; a finished cut frees the jointed limb and removes it 4 s later.
TEST_F(EnemyControllerTest, AFinishedCutFreesTheJointedLimbAndRemovesItLater) {
    Build();
    for (bool designerSet : {false, true}) {
        SCOPED_TRACE(designerSet ? "designer-set" : "found");
        EnemyController& e = BodyEnemy({0, 1, 30});
        e.speed = 0;
        auto& model = scene.Create("Model", &e.object());
        // In the found case the animator sits on the enemy itself and both fields stay unset, so
        // the first step has to look them up.
        eng::Animator& anim = (designerSet ? model : e.object()).AddComponent<eng::Animator>(Triggers());
        auto& arm = scene.Create("Arm", &model);
        arm.AddComponent<eng::CapsuleCollider>(0.1f, 0.6f);
        auto& armBody = arm.AddComponent<eng::RigidBody>();
        armBody.setUseGravity(false);
        auto& joint = arm.AddComponent<eng::ConfigurableJoint>();
        joint.setConnectedBody(e.rigidbody.get());
        auto& d = model.AddComponent<eng::Dismemberment>();
        d.fragments = {{"Arm", &arm.transform()}};
        if (designerSet) {
            e.animator = &anim;
            e.RDV = &d;
        }
        scene.Step();
        EXPECT_TRUE(anim.IsTriggerSet("Walk"));

        ASSERT_TRUE(d.Cut("Arm"));
        scene.StepSeconds(d.cutDuration + 0.05f);
        EXPECT_EQ(joint.connectedBody(), nullptr);
        eng::Handle<eng::SceneObject> limb = &arm;
        // Counted from the end of the cut, this reaches about 3.85 s, just short of the 4 s; the
        // next 0.3 s passes it.
        scene.StepSeconds(3.8f);
        EXPECT_TRUE(limb);
        scene.StepSeconds(0.3f);
        EXPECT_FALSE(limb);
        scene.engine().Destroy(e.object());
        scene.Step();
    }
}

// A killing blow of at least severingBlow of MaxHP severs a limb for sure, whatever the draws: the
// stickman's lower arm ends on a bone of its own at the scene root, drawing the cut-off triangles.
TEST(EnemyControllerAlone, AHeavyKillingBlowSeversALimb) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::SetSeed(seed);
        eng::test::TestScene scene;
        eng::SceneObject& root = eng::Stickman::Build(scene.engine());
        auto& e = root.AddComponent<EnemyController>();
        auto& hp = root.AddComponent<HealthController>();
        hp.MaxHP = hp.currentHP = 10;
        e.healthController = &hp;
        auto& d = root.AddComponent<eng::Dismemberment>();
        eng::Transform& arm = *root.transform().Find("Hips/Spine/Chest/UpperArm.L/LowerArm.L");
        d.fragments = {{"LowerArm.L", &arm}};
        // With no cutting time to wait for, completion depends on the mesh split alone.
        d.cutDuration = 0;
        std::vector<std::string> completed;
        // Collects each completion, so a second one for the same limb would fail the comparison
        // with a single name.
        d.OnCutCompleted.Add([&completed](const std::string& name) { completed.push_back(name); });
        scene.Step();

        // Leaves 8 of 10, so the next blow brings health to exactly 0 and is worth 0.8 of the
        // maximum.
        hp.ChangeHP(-2);
        hp.ChangeHP(-8);  // 8 of 10 at the killing blow, above the default half
        ASSERT_TRUE(d.IsCut("LowerArm.L"));
        // The count bounds the wait: if the split never finishes, the loop ends after some seconds
        // and the check below fails instead of hanging.
        for (int i = 0; i < 5000 && completed.empty(); ++i) {  // the split runs on the worker
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(completed, std::vector<std::string>{"LowerArm.L"});
        // No parent means the scene root: the limb no longer follows the body's skeleton.
        EXPECT_EQ(arm.parent(), nullptr);
        auto* limb = arm.object().GetComponentInChildren<eng::SkinnedMeshRenderer>();
        ASSERT_NE(limb, nullptr);
        ASSERT_NE(limb->sharedMesh, nullptr);
        EXPECT_FALSE(limb->sharedMesh->GetTriangles(0).empty());
    }
}

}  // namespace
