// A run for the loot tests, built as a registered scene so a restart reloads it: the run manager (its
// record in a temporary data folder), a player on layer 10 with a capsule collider and health, a HUD
// with the coin label, health bar, timer and level labels, and the inactive end-of-run window with its
// restart button and labels. Award effects and recording awards are made on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/leveling/SlopedSlider.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/loot/Award.h"
#include "game/loot/Awards.h"
#include "game/loot/FinalWindow.h"
#include "game/loot/LootboxController.h"
#include "game/loot/RewardPSCollisionController.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace loot_test {

constexpr int kPlayerLayer = 10;
inline const eng::Vec3 kPlayerAt{0, 0, 4};

// An award that writes down what reaches it: "add 10", "hit 3.5" (shares to two decimals).
class RecordingAward final : public Award {
public:
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    mutable float delivered = 0;

    void Adding(eng::SceneObject& /*player*/, int count) const override {
        calls->push_back("add " + std::to_string(count));
    }
    void CollisionAction(float count, eng::SceneObject* /*player*/,
                         eng::SceneObject& /*clonePS*/) const override {
        delivered += count;
        char text[32];
        std::snprintf(text, sizeof text, "hit %.2f", static_cast<double>(count));
        calls->push_back(text);
    }
};

// An effect template: a non-looping particle system of `duration` seconds with one burst at 0 and no
// rate, particles born still (homing takes them to the target), and the reward component.
inline std::shared_ptr<eng::ObjectTemplate> MakeEffect(const std::string& name, float duration = 1.0f,
                                                       bool reward = true) {
    auto tmpl = std::make_shared<eng::ObjectTemplate>(name);
    auto& ps = tmpl->root().AddComponent<eng::ParticleSystem>();
    ps.playOnCreate = false;
    ps.looping = false;
    ps.duration = duration;
    ps.emission.rateOverTime = 0;
    ps.emission.bursts.push_back({});
    ps.startSpeed = 0.0f;
    ps.startLifetime = 10.0f;
    ps.shape.type = eng::ParticleShapeType::Point;
    ps.simulationSpace = eng::ParticleSimulationSpace::World;
    if (reward) tmpl->root().AddComponent<RewardPSCollisionController>();
    return tmpl;
}

// The run scene's builder.
inline void BuildLootRun(eng::Scene&) {
    auto& e = eng::Engine::Current();
    auto& body = e.CreateObject("Player");
    body.setLayer(kPlayerLayer);
    body.transform().setPosition(kPlayerAt);
    body.AddComponent<eng::CapsuleCollider>(0.5f, 2.0f);
    auto& player = body.AddComponent<PlayerController>();
    player.healthController = &body.AddComponent<HealthController>();
    e.CreateObject("Run").AddComponent<LevelManager>().player = &player;

    auto& hud = e.CreateObject("HUD").AddComponent<UI_MainManager>();
    hud.levelsExp = {10};
    auto& panel = e.CreateObject("Info", &hud.transform()).AddComponent<UI_InfoPanel>();
    panel.coinsTMP = &e.CreateObject("Coins", &panel.transform()).AddComponent<eng::Text>();
    panel.ui_playerHP = &e.CreateObject("HP", &panel.transform()).AddComponent<SlopedSlider>();
    hud.infoPanel = &panel;
    hud.timerText = &e.CreateObject("Timer", &hud.transform()).AddComponent<eng::Text>();
    auto& level = e.CreateObject("Level", &hud.transform()).AddComponent<eng::Text>();
    level.text = "Lvl 1";
    hud.levelText = &level;

    auto& windowObject = e.CreateObject("Final", &hud.transform());
    windowObject.SetActive(false);
    auto& window = windowObject.AddComponent<FinalWindow>();
    window.restartButton = &e.CreateObject("Restart", &windowObject.transform()).AddComponent<eng::Button>();
    window.timerText = &e.CreateObject("Time", &windowObject.transform()).AddComponent<eng::Text>();
    window.moneyText = &e.CreateObject("Money", &windowObject.transform()).AddComponent<eng::Text>();
    window.counterText = &e.CreateObject("Kills", &windowObject.transform()).AddComponent<eng::Text>();
    hud.finaWindow = &window;
}

class LootRun : public ::testing::Test {
protected:
    eng::test::TempDataFolder data{"loot"};
    eng::test::TestScene scene{0.02f};
    eng::AudioSystem& audio = scene.engine().AddSystem<eng::AudioSystem>();

    void SetUp() override {
        eng::Time::setTimeScale(1);
        LootboxController::addingStatus = false;
        scene.engine().RegisterScene("LootRun", &BuildLootRun);
        scene.engine().LoadSceneNow("LootRun");
        scene.Step();
    }
    void TearDown() override { eng::Time::setTimeScale(1); }

    LevelManager& run() { return *LevelManager::Instance; }
    PlayerController& player() { return *run().player; }
    HealthController& health() { return *player().healthController; }
    UI_MainManager& hud() { return *UI_MainManager::Instance; }
    int coins() { return run().playerData->coins; }

    // A chest template: a root with a lid child carrying the controller, and the effects' start point.
    std::shared_ptr<eng::ObjectTemplate> MakeChest(float opening = 0.1f, float action = 0.5f,
                                                   float closure = 0.5f) {
        auto chest = std::make_shared<eng::ObjectTemplate>("Chest");
        auto& lid = chest->CreateObject("Lid", &chest->root());
        auto& start = chest->CreateObject("Spout", &lid);
        start.transform().setLocalPosition({0, 1, 0});
        auto& controller = lid.AddComponent<LootboxController>();
        controller.timeOpening = opening;
        controller.timeAction = action;
        controller.timeClosure = closure;
        controller.posPS = &start;
        return chest;
    }
    // Opens a chest at the origin with `loot`; returns its controller.
    LootboxController& OpenChest(AwardsList& loot, std::shared_ptr<eng::ObjectTemplate> chest = nullptr) {
        run().lootboxPrefab = chest ? chest : MakeChest();
        const size_t before = scene.engine().FindAll<LootboxController>().size();
        run().CreateLootBox(loot, {0, 0, 0});
        auto all = scene.engine().FindAll<LootboxController>();
        EXPECT_EQ(all.size(), before + 1);
        return *all.back();
    }
    size_t Count(const std::string& name) {
        size_t n = 0;
        scene.engine().ForEachObject([&](eng::SceneObject& o) {
            n += o.name() == name ? 1 : 0;
            return true;
        });
        return n;
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& p : audio.silent()->played()) names.push_back(p.clipName);
        return names;
    }
};

}  // namespace loot_test
