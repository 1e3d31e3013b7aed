#include "game/run/LevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/effects/BloodPool.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/loot/LootboxController.h"
#include "game/player/PlayerController.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;

class RecordingChest : public LootboxController {
public:
    AwardsList* received = nullptr;
    void PlayLoot(AwardsList& list) override { received = &list; }
};

// A run scene: ground on layer 9, a camera looking down at the player from above, the manager.
void BuildRun(eng::Scene&) {
    auto& e = eng::Engine::Current();
    auto& ground = e.CreateObject("Ground");
    ground.setLayer(9);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>(eng::Vec3{200, 1, 200});
    auto& cam = e.CreateObject("Camera").AddComponent<eng::Camera>();
    cam.isMainCamera = true;
    cam.transform().setPosition({0, 20, 0});
    cam.transform().setRotation(eng::Quat::Euler(90, 0, 0));  // straight down, screen up = world +z
    auto& player = e.CreateObject("Player").AddComponent<PlayerController>();
    player.transform().setPosition({1, 0, 2});
    auto& lm = e.CreateObject("Run").AddComponent<LevelManager>();
    lm.player = &player;
    lm.terrainLayerMask = eng::LayerMask(1u << 9);
}

struct Run : ::testing::Test {
    eng::test::TempDataFolder data{"run"};
    std::unique_ptr<eng::test::TestScene> scene;
    LevelManager* lm = nullptr;

    void SetUp() override {
        eng::Screen::SetSize(1600, 900);
        scene = std::make_unique<eng::test::TestScene>();
        scene->engine().RegisterScene("Run", &BuildRun);
        scene->engine().LoadSceneNow("Run");
        lm = LevelManager::Instance.get();
        scene->Step();
    }
    void TearDown() override { scene.reset(); }  // the manager saves the record into the folder
    PlayerController& player() { return *lm->player; }
};

TEST_F(Run, MeasuresTheVisibleGroundOnceAndTestsItStrictly) {
    ASSERT_NE(lm, nullptr);
    // Looking straight down from 20 u with a 60° vertical view at 16:9: the ground shows about
    // ±11.5 u of z and ±20.5 u of x around the point under the camera (0, 0), measured from the player.
    EXPECT_NEAR(lm->rightUpOffsets.x, 20.53f - 1, 0.3f);
    EXPECT_NEAR(lm->rightUpOffsets.y, 11.55f - 2, 0.3f);
    EXPECT_NEAR(lm->leftDownOffsets.x, 20.53f + 1, 0.3f);
    EXPECT_NEAR(lm->leftDownOffsets.y, 11.55f + 2, 0.3f);

    lm->rightUpOffsets = {3, 4};
    lm->leftDownOffsets = {1, 2};
    struct Case {
        eng::Vec3 p;
        bool inside;
    };
    const Case cases[] = {
        {{1, 50, 2}, true},                              // the player's own column, any height
        {{3.9f, 0, 5.9f}, true}, {{4, 0, 2}, false},     // right edge x = 1 + 3
        {{0, 0, 2}, false},      {{0.01f, 0, 2}, true},  // left edge x = 1 - 1
        {{1, 0, 6}, false},      {{1, 0, 0}, false},     // top z = 6, bottom z = 0
    };
    for (const Case& c : cases) EXPECT_EQ(lm->CheckObjectInScreen(c.p), c.inside) << c.p.x << "," << c.p.z;
}

TEST_F(Run, BloodQueueSettlesOneAboveItsBound) {
    std::vector<BloodPool*> pools;
    // Each pool registers itself with the run manager on its first frame.
    for (int i = 0; i < 32; ++i) pools.push_back(&scene->Spawn<BloodPool>("Blood"));
    scene->Step();
    EXPECT_EQ(lm->bloodsEffectContainer.size(), 31u);
    EXPECT_EQ(lm->bloodsEffectContainer.front().get(), pools[1]);
    int alive = 0;
    for (auto& h : lm->bloodsEffectContainer) alive += h ? 1 : 0;
    EXPECT_EQ(alive, 31);
}

TEST_F(Run, ChestsStandAtThePlayersHeightAndGetTheListItself) {
    {
        AwardsList loot;
        lm->CreateLootBox(loot, {5, 3, 5});
        EXPECT_TRUE(scene->log().Has("Не указан префаб для сундука в LevelManager!"));
    }
    auto chest = std::make_shared<eng::ObjectTemplate>("Chest");
    chest->CreateObject("Lid", &chest->root()).AddComponent<RecordingChest>();
    lm->lootboxPrefab = chest;
    player().transform().setPosition({1, 0.75f, 2});
    AwardsList loot{std::make_shared<Awards>(nullptr, 3)};
    lm->CreateLootBox(loot, {5, 3, -4});
    auto* made = scene->engine().FindFirst<RecordingChest>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->received, &loot);
    const eng::Vec3 at = made->transform().parent()->position();
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, 0.75f);  // the player's height, not the enemy's
    EXPECT_FLOAT_EQ(at.z, -4);

    // With the player gone no chest is made and nothing counts as on screen.
    scene->engine().Destroy(player().object());
    scene->Step();
    lm->CreateLootBox(loot, {0, 0, 0});
    EXPECT_EQ(scene->engine().FindAll<RecordingChest>().size(), 1u);
    EXPECT_FALSE(lm->CheckObjectInScreen({1, 0, 2}));
}

TEST_F(Run, GemRoutinesTickOnScaledTimeAndOutliveThePlayer) {
    const int checks = GemXP_Manager::checkCalls, spins = GemXP_Manager::rotateCalls;
    scene->StepSeconds(1.0f);
    EXPECT_NEAR(GemXP_Manager::checkCalls - checks, 2, 1);
    // Each 0.05 s wait resumes on the first frame boundary after it (three 0.02 s frames).
    EXPECT_GE(GemXP_Manager::rotateCalls - spins, 16);
    EXPECT_LE(GemXP_Manager::rotateCalls - spins, 21);
    eng::Time::setTimeScale(0);
    const int frozen = GemXP_Manager::rotateCalls;
    scene->StepSeconds(1.0f);
    EXPECT_EQ(GemXP_Manager::rotateCalls, frozen);
    eng::Time::setTimeScale(1);

    scene->engine().Destroy(player().object());
    scene->Step();
    const int before = GemXP_Manager::checkCalls;
    scene->StepSeconds(2.0f);
    EXPECT_EQ(GemXP_Manager::checkCalls, before);  // nothing to check around
    EXPECT_GT(GemXP_Manager::rotateCalls, frozen + 30);
    EXPECT_TRUE(scene->log().lines(eng::LogLevel::Error).empty());
}

TEST_F(Run, DelayedActionsRunOnceAndDieWithTheManagerAtAReload) {
    int fired = 0;
    const int running = lm->runningSequenceCount();
    lm->StartTimer(1.0f, nullptr);
    EXPECT_EQ(lm->runningSequenceCount(), running);
    lm->StartTimer(0.5f, [&] { ++fired; });
    scene->StepSeconds(1.0f);
    EXPECT_EQ(fired, 1);

    lm->StartTimer(1.0f, [&] { ++fired; });
    LevelManager* old = lm;
    lm->Restart();
    scene->Step(2);
    scene->StepSeconds(2.0f);
    EXPECT_EQ(fired, 1);
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_NE(LevelManager::Instance.get(), old);
}

TEST_F(Run, ASecondManagerRemovesItselfAndTheRecordSurvivesARestart) {
    auto& extra = scene->Create("Second");
    extra.AddComponent<LevelManager>();
    scene->Step();
    EXPECT_EQ(scene->engine().FindByName("Second"), nullptr);
    EXPECT_EQ(LevelManager::Instance.get(), lm);

    lm->playerData->coins += 12;
    lm->Restart();
    scene->Step(2);
    ASSERT_TRUE(LevelManager::Instance);
    EXPECT_EQ(LevelManager::Instance->playerData->coins, 12);
    EXPECT_EQ(LevelManager::Instance->playerData->RunCoins(), 0);
}

}  // namespace
