// A small run for the perk tests: the signal hub, a run manager whose screen reaches 10 units around
// the player, and a player with health at the origin. Enemies come from the weapon tests' builder.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "game/player/PlayerController.h"
#include "game/run/EventsManager.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "tests/game/weapons/WeaponScene.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace perk_test {

class PerkRun : public ::testing::Test {
protected:
    eng::test::TempDataFolder data{"perks"};
    eng::test::TestScene scene{0.02f};
    EventsManager* hub = nullptr;
    LevelManager* run = nullptr;
    PlayerController* player = nullptr;
    HealthController* health = nullptr;

    void SetUp() override {
        eng::Time::setTimeScale(1);
        hub = &scene.Spawn<EventsManager>("Events");
        auto& p = scene.Create("Player");
        player = &p.AddComponent<PlayerController>();
        health = &p.AddComponent<HealthController>();
        player->healthController = health;
        run = &scene.Spawn<LevelManager>("Run");
        run->player = player;
        scene.Step();
        run->rightUpOffsets = {10, 10};
        run->leftDownOffsets = {10, 10};
    }
    void TearDown() override { eng::Time::setTimeScale(1); }

    HealthController& Enemy(eng::Vec3 at, weapon_test::Body body = weapon_test::Body::None) {
        return weapon_test::Enemy(scene, at, 1, body);
    }
};

}  // namespace perk_test
