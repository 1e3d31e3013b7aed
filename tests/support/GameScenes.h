// The game's registered scenes in a test engine of their own: a 1280x720 screen, input and UI
// systems, time scale 1, and a data folder of the test's own for the preference store.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace eng::test {

struct GameScenes {
    TempDataFolder data;
    std::unique_ptr<TestScene> scene;

    explicit GameScenes(const std::string& tag) : data(tag) {
        Screen::SetSize(1280, 720);
        Time::setTimeScale(1);
        RegisterGameTypes();
        scene = std::make_unique<TestScene>(1.0f / 60.0f);
        scene->engine().AddSystem<Input>();
        scene->engine().AddSystem<UiSystem>();
        std::string error;
        registered = arena::RegisterGameScenes(scene->engine(), error);
        EXPECT_TRUE(registered) << error;
    }
    Engine& engine() { return scene->engine(); }
    bool registered = false;
};

}  // namespace eng::test
