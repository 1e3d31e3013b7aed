// The arena run scene as the program loads it, for tests: the game's types and scenes registered,
// input and UI systems, a 1280x720 screen, 60 frames a second, the run scene loaded and one frame run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace arena_test {

struct ArenaRun : ::testing::Test {
    eng::test::TempDataFolder data{"scene"};
    std::unique_ptr<eng::test::TestScene> scene;

    void SetUp() override {
        eng::Screen::SetSize(1280, 720);
        eng::Time::setTimeScale(1);
        scene = std::make_unique<eng::test::TestScene>(1.0f / 60.0f);
        scene->engine().AddSystem<eng::Input>();
        scene->engine().AddSystem<eng::UiSystem>();
        RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(arena::RegisterGameScenes(scene->engine(), error)) << error;
        ASSERT_TRUE(scene->engine().LoadSceneNow(arena::kArenaScene));
        scene->Step();
    }
    PlayerController* player() const {
        return LevelManager::Instance ? LevelManager::Instance->player.get() : nullptr;
    }
};

}  // namespace arena_test
