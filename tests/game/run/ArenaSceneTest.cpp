// The arena run end to end: the scene loads, a finger on the joystick walks the player with the
// camera following, waves come and die, gems level the player up through the choice window, and the
// player's death opens the end-of-run window whose button starts again.
#include "game/ArenaAutopilot.h"
#include "game/ArenaScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/UI_MainManager.h"
#include "game/loot/FinalWindow.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"
#include "tests/game/run/ArenaRun.h"

namespace {

using Arena = arena_test::ArenaRun;

TEST_F(Arena, AFingerOnTheJoystickWalksThePlayerAndTheCameraFollows) {
    ASSERT_NE(player(), nullptr);
    const eng::Vec3 start = player()->transform().position();
    for (int i = 0; i < 180; ++i) {
        arena::PlayArena(scene->engine());
        scene->Step();
    }
    EXPECT_TRUE(player()->moveForward);
    const eng::Vec3 now = player()->transform().position();
    EXPECT_GT((now - start).magnitude(), 5.0f);
    const CameraController* camera = LevelManager::Instance->cameraController.get();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->followPoint->position(), now);

    // Lifting the finger stops the walk.
    eng::Input::Current().TouchUp(7, eng::Input::Current().pointerPosition());
    scene->Step(2);
    EXPECT_FALSE(player()->moveForward);
}

TEST_F(Arena, TheBotFightsWavesAndLevelsUpThroughTheChoiceWindow) {
    ASSERT_NE(player(), nullptr);
    const LevelingCharacter* loadout = LevelingManager::CurrentPlayer.get();
    ASSERT_NE(loadout, nullptr);
    ASSERT_EQ(loadout->WeaponsFreeSlots(), 5);  // the starting pulse
    int most = 0;
    for (int i = 0; i < 60 * 45; ++i) {
        arena::PlayArena(scene->engine());
        scene->Step();
        most = std::max(most, static_cast<int>(EnemyController::enemies.size()));
    }
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(most, 10);
    EXPECT_GT(LevelManager::Instance->playerData->RunKills(), 10);
    EXPECT_GE(hud->currentLevel, 2);  // every level-up was chosen by a tap on a card
    // The last one may have just opened: the bot takes it within a second.
    for (int i = 0; i < 60 && eng::Time::timeScale() != 1; ++i) {
        arena::PlayArena(scene->engine());
        scene->Step();
    }
    EXPECT_EQ(eng::Time::timeScale(), 1);
    const int held = 12 - loadout->WeaponsFreeSlots() - loadout->ArtifactsFreeSlots();
    EXPECT_GT(held, 1);
    EXPECT_TRUE(player()->IsAlive());
}

TEST_F(Arena, DeathOpensTheEndWindowAndItsButtonStartsANewRun) {
    ASSERT_NE(player(), nullptr);
    player()->healthController->ChangeHP(-1000);
    scene->StepSeconds(2.2f);
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    ASSERT_NE(hud, nullptr);
    const FinalWindow* window = hud->finaWindow.get();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->object().activeInHierarchy());
    EXPECT_EQ(window->timerText->text, hud->timerText->text);

    eng::Button* again = window->object().GetComponentInChildren<eng::Button>();
    ASSERT_NE(again, nullptr);
    again->Press();
    scene->Step(2);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->healthController->IsLIfe());
    EXPECT_FALSE(UI_MainManager::Instance->finaWindow->object().activeInHierarchy());
}

}  // namespace
