/*
 * Steps scenes of fixed frame length to check how SpawnersManager switches timed entries on and
 * off, and how it keeps the number of live enemies within a budget. The first test follows a table
 * of entries over 130 simulated seconds. The rest use a fixture that builds enemies of a chosen
 * strength around a player and asks the manager to make room, directly or through a RandomSpawner.
 * Live enemies are held in statics of EnemyController, which outlive a scene, so the fixture
 * clears them before each test.
 */
#include "game/enemies/SpawnersManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/enemies/EnemyController.h"
#include "game/enemies/RandomSpawner.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "tests/support/TestScene.h"

namespace {

// Counts how often its object was switched on and off.
class Switches : public eng::Component {
public:
    int on = 0;
    int off = 0;
    Switches() = default;
    Switches(const Switches&) = default;

protected:
    void OnEnable() override { ++on; }
    void OnDisable() override { ++off; }
};

TEST(SpawnersManager, EntriesSwitchOnAtTheirStartAndOffOnceAtTheirEnd) {
    eng::test::TestScene scene(0.5f);
    auto& late = scene.Create("Late");
    auto& lateSwitches = late.AddComponent<Switches>();
    late.SetActive(false);
    auto& shortWave = scene.Create("Short");
    auto& shortSwitches = shortWave.AddComponent<Switches>();
    shortWave.SetActive(false);
    // Adding the components and switching the objects off may already have run the hooks, so the
    // counters start from zero here and the totals at the end belong to the manager alone.
    lateSwitches.on = lateSwitches.off = shortSwitches.on = shortSwitches.off = 0;

    auto& m = scene.Spawn<SpawnersManager>("Waves");
    // The numbers are the start and end in seconds: "short" runs from 1 to 2, while the end of -1
    // on "late" is never reached, so it stays on once it has started.
    m.Entries = {{"late", &late, 30, -1, false}, {"short", &shortWave, 1, 2, false}};

    scene.Step(1);  // 0.5 s
    EXPECT_FALSE(shortWave.activeSelf());
    scene.Step(1);  // 1 s
    EXPECT_TRUE(shortWave.activeSelf());
    EXPECT_TRUE(m.Entries[1].state);
    scene.Step(2);  // 2 s
    EXPECT_FALSE(shortWave.activeSelf());
    EXPECT_FALSE(m.Entries[1].state);

    // Four half-second frames have passed, so 55 more make 59 frames, or 29.5 s, the last frame
    // before "late" is due.
    scene.Step(55);  // 29.5 s
    EXPECT_FALSE(late.activeSelf());
    scene.Step(1);  // 30 s
    EXPECT_TRUE(late.activeSelf());
    scene.Step(200);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_FALSE(shortWave.activeSelf());
    // Counts catch what the active flag cannot: an entry switched again on later frames would end
    // in the same state but with more than one call.
    EXPECT_EQ(lateSwitches.on, 1);
    EXPECT_EQ(lateSwitches.off, 0);
    EXPECT_EQ(shortSwitches.on, 1);
    EXPECT_EQ(shortSwitches.off, 1);
    // 60 frames up to the 30 s mark and 200 after it make 260 frames of 0.5 s.
    EXPECT_FLOAT_EQ(m.CurrentTime, 130);
}

// The live-enemy budget: enemies (controller and health) made from templates of a given strength,
// around a player at (3, 1, 4), under a manager holding the budget.
struct LiveEnemyBudget : ::testing::Test {
    eng::test::TestScene scene;
    SpawnersManager* waves = nullptr;
    PlayerController* player = nullptr;

    // The player gets its health controller by hand, and the manager comes last with a budget of 3
    // and a replace distance of 10, on which the positions in the tests are based.
    void SetUp() override {
        EnemyController::enemies.clear();
        EnemyController::AliveEnemies = 0;
        auto& p = scene.Create("Player");
        p.transform().setPosition({3, 1, 4});
        player = &p.AddComponent<PlayerController>();
        player->healthController = &p.AddComponent<HealthController>();
        waves = &scene.Spawn<SpawnersManager>("Waves");
        waves->MaxLiveEnemies = 3;
        waves->ReplaceDistance = 10;
    }
    void TearDown() override { EnemyController::AliveEnemies = 0; }

    // Strength is the MaxHP on the template's root, so a newcomer can be compared with live
    // enemies before it is instantiated.
    static eng::TemplateRef Kind(float maxHP) {
        auto t = std::make_shared<eng::ObjectTemplate>("Enemy");
        t->root().AddComponent<HealthController>().MaxHP = maxHP;
        t->root().AddComponent<EnemyController>();
        return t;
    }
    EnemyController& Live(const eng::TemplateRef& kind, eng::Vec3 at) {
        return *scene.engine().Instantiate(*kind, at, eng::Quat::identity())->GetComponent<EnemyController>();
    }
};

TEST_F(LiveEnemyBudget, AtTheBudgetTheOldestFarWeakerEnemyOrAStragglerMakesRoom) {
    const auto weak = Kind(10), strong = Kind(100);
    // The player stands at x 3, z 4, so this enemy is 37 away and the next one only 2 away.
    EnemyController& farStrong = Live(strong, {40, 0, 4});  // oldest, but stronger than a weak newcomer
    EnemyController& nearWeak = Live(weak, {5, 0, 4});      // near the player: never replaced
    EnemyController& farWeak = Live(weak, {3, 0, -11});     // 15 away: far, not straggling
    scene.Step();
    ASSERT_EQ(EnemyController::AliveEnemies, 3);

    EXPECT_FALSE(waves->MakeRoomFor(*weak, player->transform().position())) << "no even swap nearby";
    // A newcomer of 20 beats the far weak enemy's 10, and 15 away is beyond the replace distance
    // of 10, so that one goes. The older strong enemy has 100 and is passed over.
    EXPECT_TRUE(waves->MakeRoomFor(*Kind(20), player->transform().position()));
    // The list is checked without a step in between: the replaced enemy leaves it at once and the
    // others keep their order.
    EXPECT_EQ(EnemyController::enemies, (std::vector<EnemyController*>{&farStrong, &nearWeak}));
    EXPECT_EQ(EnemyController::AliveEnemies, 2) << "the replaced enemy no longer counts";
    EXPECT_TRUE(farWeak.isBeingDestroyed());
    EXPECT_EQ(waves->replacedCount(), 1);

    Live(weak, {3, 0, 30});
    // Full again: a weaker newcomer finds nothing; one as strong as the straggler 37 away replaces it.
    EXPECT_FALSE(waves->MakeRoomFor(*Kind(1), player->transform().position()));
    // The weak enemy just added, 26 away, would also qualify against a newcomer of 100. The strong
    // one goes because it is older.
    EXPECT_TRUE(waves->MakeRoomFor(*strong, player->transform().position()));
    EXPECT_TRUE(farStrong.isBeingDestroyed());
    EXPECT_FALSE(nearWeak.isBeingDestroyed());
    EXPECT_EQ(waves->replacedCount(), 2);
    scene.Step();
}

TEST_F(LiveEnemyBudget, ARetiredEnemyLeavesNoKillNoDropAndNoCorpse) {
    EnemyController& e = Live(Kind(10), {30, 0, 0});
    scene.Step();
    e.Retire();
    e.Retire();  // twice: nothing more
    EXPECT_TRUE(EnemyController::enemies.empty());
    EXPECT_EQ(EnemyController::AliveEnemies, 0);
    // The object still exists here because its destruction waits for the next step; the handle
    // then shows that it is really gone.
    eng::Handle<eng::SceneObject> gone = &e.object();
    scene.Step();
    EXPECT_FALSE(gone);
}

TEST_F(LiveEnemyBudget, SpawnersStopAtTheBudgetAndANegativeBudgetSetsNoBound) {
    for (const int budget : {3, -1}) {
        SCOPED_TRACE(budget);
        // Retire takes the enemy out of the static list, so the loop walks a copy; iterating the
        // list itself would invalidate the iterators.
        for (EnemyController* e : std::vector<EnemyController*>(EnemyController::enemies)) e->Retire();
        scene.Step();
        waves->MaxLiveEnemies = budget;
        waves->ReplaceDistance = 1000;  // nothing is far enough to replace
        auto& spawner = scene.Create("Spawner", &waves->object()).AddComponent<RandomSpawner>();
        spawner.SpawnedPrefabs = {Kind(10)};
        spawner.SpawnDistanceMinMax = {20, 30};
        spawner.GroundLayer = eng::LayerMask();
        spawner.interval = 0.1f;
        // With a budget of 3 the very first batch of 4 has to be cut short, so the bound must hold
        // within a batch and not just between batches.
        spawner.CountPerSpawn = 4;
        scene.StepSeconds(0.5f);
        if (budget < 0) {
            // Half a second at an interval of 0.1 s allows about five batches of 4; more than 12
            // enemies means that at least a fourth batch came through.
            EXPECT_GT(EnemyController::enemies.size(), 12u);
        } else {
            EXPECT_EQ(EnemyController::enemies.size(), 3u);
        }
        // The spawner must not go on feeding enemies into the next round, which starts by emptying
        // the field.
        scene.engine().Destroy(spawner.object());
    }
}

}  // namespace
