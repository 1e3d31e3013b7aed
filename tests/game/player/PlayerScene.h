// A run around a player for the player's tests: the run manager (its record in a temporary data
// folder), ground layer 9, a HUD with a health bar, a follow camera rig, and a player with a capsule
// body and health. Parts can be left out to test what happens without them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/SlopedSlider.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace player_test {

constexpr int kGroundLayer = 9;
constexpr int kPlayerLayer = 10;

struct Parts {
    bool hud = true;
    bool healthBar = true;
    bool camera = true;
    bool body = true;  // a dynamic capsule body; without it the player walks by its transform only
};

class PlayerScene : public ::testing::Test {
protected:
    eng::test::TempDataFolder data{"player"};
    eng::test::TestScene scene{0.02f};
    LevelManager* run = nullptr;
    UI_MainManager* hud = nullptr;
    SlopedSlider* healthBar = nullptr;
    CameraController* camera = nullptr;
    eng::Transform* rig = nullptr;

    void SetUp() override { eng::Time::setTimeScale(1); }
    void TearDown() override { eng::Time::setTimeScale(1); }

    // Builds the run around a player of type P, lets `setup` finish the player before its first
    // frame, and runs one frame. Returns the player.
    template <class P = PlayerController>
    P& Build(Parts parts = {}, const std::function<void(P&)>& setup = {}) {
        auto& e = scene.engine();
        auto& obj = scene.Create("Player");
        obj.setLayer(kPlayerLayer);
        obj.transform().setPosition({0, 1, 0});
        if (parts.body) {
            obj.AddComponent<eng::CapsuleCollider>(0.4f, 1.8f);
            auto& rb = obj.AddComponent<eng::RigidBody>();
            rb.setUseGravity(false);
            rb.setConstraints(eng::kFreezeRotation);
        }
        P& p = obj.AddComponent<P>();
        auto& health = obj.AddComponent<HealthController>();
        p.healthController = &health;
        if (setup) setup(p);

        if (parts.hud) {
            auto& h = scene.Spawn<UI_MainManager>("HUD");
            hud = &h;
            h.levelsExp = {10};
            if (parts.healthBar) {
                auto& panel = e.CreateObject("Info", &h.transform()).AddComponent<UI_InfoPanel>();
                healthBar = &e.CreateObject("HP", &panel.transform()).AddComponent<SlopedSlider>();
                panel.ui_playerHP = healthBar;
                h.infoPanel = &panel;
            }
        }
        auto& lm = e.CreateObject("Run").AddComponent<LevelManager>();
        lm.player = &p;
        lm.terrainLayerMask = eng::LayerMask::Of(kGroundLayer);
        run = &lm;
        if (parts.camera) {
            auto& r = scene.Create("Rig");
            r.transform().setRotation(eng::Quat::Euler(0, 30, 0));
            rig = &r.transform();
            camera = &r.AddComponent<CameraController>();
            camera->followPoint = rig;
        }
        scene.Step();
        return p;
    }

    // An enemy with health and contact damage at a position.
    EnemyController& Enemy(eng::Vec3 at, float contactDamage = 1) {
        auto& obj = scene.Create("Enemy");
        obj.transform().setPosition(at);
        auto& enemy = obj.AddComponent<EnemyController>();
        enemy.damage = contactDamage;
        enemy.healthController = &obj.AddComponent<HealthController>();
        return enemy;
    }
};

}  // namespace player_test
