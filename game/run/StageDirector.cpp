/*
 * Turns a final boss's death into a single win, then shows the result after a delay. BossDown
 * filters the reports, Win runs the shutdown steps in one call, and OpenWindow carries on as a
 * sequence across later frames. The shared won_ flag keeps a second report from running any of it
 * again.
 */
#include "game/run/StageDirector.h"

#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"
#include "game/run/RunStats.h"

void StageDirector::Describe(eng::TypeInfo<StageDirector>& t) {
    t.Field("stageLength", &StageDirector::stageLength, eng::Rule().AtLeast(0));
    t.Field("windowDelay", &StageDirector::windowDelay, eng::Rule().AtLeast(0));
    t.Field("waves", &StageDirector::waves);
    t.Field("victoryWindow", &StageDirector::victoryWindow);
}

void StageDirector::OnCreate() {
    Instance = this;
}

void StageDirector::BossDown(const BossController& boss) {
    if (!boss.finalBoss || won_) return;
    LevelManager* run = LevelManager::Instance.get();
    PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    // Only a living player can win, so a missing run, missing player or dead player leaves won_
    // false.
    if (player == nullptr || !player->IsAlive()) return;
    Win();
}

void StageDirector::Win() {
    // Set before any other step, so a BossDown that arrives while the steps below run returns at
    // its guard.
    won_ = true;
    RunStats::StageWon();
    if (eng::SceneObject* timetable = waves.get()) timetable->SetActive(false);
    // The horde leaves with the final boss; retiring unlists, so walk a copy.
    const std::vector<EnemyController*> horde = EnemyController::enemies;
    for (EnemyController* enemy : horde) enemy->Retire();
    // Each object is looked up and tested on its own, so a missing HUD or health controller skips
    // just its own step.
    LevelManager* run = LevelManager::Instance.get();
    if (PlayerController* player = run != nullptr ? run->player.get() : nullptr)
        if (HealthController* hp = player->healthController.get()) hp->setImmunity(true);
    if (UI_MainManager* hud = UI_MainManager::Instance.get()) hud->isPlayerAlive = false;
    if (run != nullptr && run->playerData) run->playerData->SaveData();
    StartSequence(OpenWindow());
}

eng::Sequence StageDirector::OpenWindow() {
    co_await eng::Wait::Seconds(windowDelay);
    // The handle is read after the wait, so a window destroyed during the delay ends the sequence
    // here.
    VictoryWindow* window = victoryWindow.get();
    if (window == nullptr) co_return;
    // The label is filled before the window is activated, so it never shows an old time; without a
    // HUD the window still opens.
    if (const UI_MainManager* hud = UI_MainManager::Instance.get())
        hud->WriteRunTime(window->timerText.get());
    window->object().SetActive(true);
}
