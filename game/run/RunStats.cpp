/*
 * Collects the figures in one static struct, fed in two ways: single events add to a counter when
 * they are reported, and SampleFrame derives the rest by looking at the scene. The per-run flags
 * act as latches, so a state that lasts many frames is counted once. RunStarted releases them for
 * the next run while the process totals carry on.
 */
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
    // The old position stays in place until the player is sampled again; this flag tells whether
    // it belongs to the current run.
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

// The id is the index into both vectors, which grow together and are not reordered, so it stays
// valid until Reset empties them. A first name gets 0, a second 1, and asking for the first again
// returns 0.
int RunStats::CreditId(std::string_view name) {
    if (name.empty()) return -1;
    RunFigures& f = figures_;
    for (size_t i = 0; i < f.creditNames.size(); ++i)
        if (f.creditNames[i] == name) return static_cast<int>(i);
    f.creditNames.emplace_back(name);
    f.creditKills.push_back(0);
    return static_cast<int>(f.creditNames.size() - 1);
}

void RunStats::CreditKill(int id) {
    // Also absorbs the -1 that CreditId returns for an empty name.
    if (id < 0 || static_cast<size_t>(id) >= figures_.creditKills.size()) return;
    ++figures_.creditKills[static_cast<size_t>(id)];
}

int RunStats::KillsBy(std::string_view name) {
    const RunFigures& f = figures_;
    for (size_t i = 0; i < f.creditNames.size(); ++i)
        if (f.creditNames[i] == name) return f.creditKills[i];
    return 0;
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
    // With no manager or no player the block is skipped: no alive time is added and the last
    // position remains.
    if (const PlayerController* player = run != nullptr ? run->player.get() : nullptr) {
        f.playerPosition = player->transform().position();
        f.playerSeen = true;
        if (player->IsAlive()) {
            const double dt = eng::Time::deltaTime();
            f.aliveSeconds += dt;
            f.runAliveSeconds += dt;
        } else if (!f.playerDead) {
            // Set on the first frame that finds the player dead, so the following frames do not
            // add further deaths.
            f.playerDead = true;
            ++f.deaths;
        }
    }
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    const FinalWindow* window = hud != nullptr ? hud->finaWindow.get() : nullptr;
    // The window may stay open for hundreds of frames, or close and open again; it counts once per
    // run.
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
