// A run scene for the pickup tests: a run manager with its player record, a HUD whose first level
// is out of reach, and an info panel with its coin label. Statics the gems keep across scenes are
// cleared before and after.
#pragma once

#include <memory>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/leveling/CrystalXP.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/run/LevelManager.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace gems_test {

inline void ResetPickupStatics() {
    GemXP_Manager::gems.clear();
    GemXP_Manager::rotation_datas.clear();
    GemXP_Manager::max_quaternions = 5;
    GemXP_Manager::spawn_animatin_time = 2;
    GemXP_Manager::maxGems = -1;
    GemXP::CrystallsAlive = 0;
    CrystalXP::CrystallsAlive = 0;
    UI_MainManager::Instance = nullptr;
    LevelManager::Instance = nullptr;
    eng::Time::setTimeScale(1);
}

struct PickupScene {
    eng::test::TempDataFolder data{"pickups"};  // outlives the run manager's save at scene end
    std::unique_ptr<eng::test::TestScene> scene;
    LevelManager* run = nullptr;
    UI_MainManager* hud = nullptr;
    UI_InfoPanel* panel = nullptr;
    eng::Text* coinsLabel = nullptr;

    explicit PickupScene(float frameTime = 0.02f) {
        ResetPickupStatics();
        scene = std::make_unique<eng::test::TestScene>(frameTime);
        run = &scene->Spawn<LevelManager>("Run");
        hud = &scene->Spawn<UI_MainManager>("HUD");
        hud->levelsExp = {1000};
        panel = &scene->Spawn<UI_InfoPanel>("InfoPanel");
        coinsLabel = &scene->Spawn<eng::Text>("Coins");
        panel->coinsTMP = coinsLabel;
        hud->infoPanel = panel;
        run->playerData->coins = 10;
    }
    ~PickupScene() {
        scene.reset();
        ResetPickupStatics();
    }
    PickupScene(const PickupScene&) = delete;
    PickupScene& operator=(const PickupScene&) = delete;

    // An object tagged as the player, with a collider to deliver as the "other" side of a touch.
    eng::Collider& PlayerVolume(const char* name = "Player", const char* tag = "Player") {
        eng::SceneObject& o = scene->Create(name);
        o.setTag(tag);
        return o.AddComponent<eng::SphereCollider>(0.5f);
    }
};

}  // namespace gems_test
