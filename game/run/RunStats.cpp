#include "game/run/RunStats.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"
#include "game/run/StageDirector.h"

void RunStats::RunStarted() {
    ++figures_.runs;
    figures_.runAliveSeconds = 0;
    figures_.playerSeen = false;
    figures_.playerDead = false;
    figures_.finalWindowShown = false;
    figures_.victoryWindowShown = false;
}

void RunStats::LevelupTaken() {
    ++figures_.levelups;
}

void RunStats::ChestOpened() {
    ++figures_.chestsOpened;
}

void RunStats::StageWon() {
    ++figures_.stagesWon;
}

void RunStats::BossArrived() {
    ++figures_.bossesArrived;
}

void RunStats::BossKilled() {
    ++figures_.bossesKilled;
}

void RunStats::SampleFrame() {
    RunFigures& f = figures_;
    f.maxLiveEnemies = std::max(f.maxLiveEnemies, static_cast<int>(EnemyController::enemies.size()));
    const LevelManager* run = LevelManager::Instance.get();
    if (const PlayerController* player = run != nullptr ? run->player.get() : nullptr) {
        f.playerPosition = player->transform().position();
        f.playerSeen = true;
        if (player->IsAlive()) {
            const double dt = eng::Time::deltaTime();
            f.aliveSeconds += dt;
            f.runAliveSeconds += dt;
        } else if (!f.playerDead) {
            f.playerDead = true;
            ++f.deaths;
        }
    }
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    const FinalWindow* window = hud != nullptr ? hud->finaWindow.get() : nullptr;
    if (window != nullptr && window->object().activeInHierarchy() && !f.finalWindowShown) {
        f.finalWindowShown = true;
        ++f.finalWindowsShown;
    }
    const StageDirector* stage = StageDirector::Instance.get();
    const VictoryWindow* victory = stage != nullptr ? stage->victoryWindow.get() : nullptr;
    if (victory != nullptr && victory->object().activeInHierarchy() && !f.victoryWindowShown) {
        f.victoryWindowShown = true;
        ++f.victoryWindowsShown;
    }
}
