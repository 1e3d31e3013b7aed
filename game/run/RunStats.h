// The run's figures for a program's summary: counters the game keeps for the whole process, across
// restarts. Nothing here changes the game; the game only reports into it.
//
// Kept for the whole process (static, never reset by a scene reload): runs started, level-ups taken
// through the level-up window, chests opened, deaths, end-of-run windows shown, the seconds the
// player was alive and the largest number of live enemies seen. Per run (reset when a run scene's
// manager starts): the player's alive seconds in this run and the player's last known position.
//
// Reports: RunStarted (the run manager, when it takes the run over), LevelupTaken (the level-up
// window, for each offer taken), ChestOpened (the loot chest, when it opens), StageWon (the stage, when its
// final boss dies), BossArrived and BossKilled (each boss). SampleFrame, called by the program once after
// every engine frame, adds the alive time, notes deaths, the end-of-run window and the live enemies, and
// remembers the player's position. Allocates nothing.
//
// Kills by weapon (whole process): the loadout items' names are registered once each (CreditId, the
// only call here that allocates, once per new name) and each kill an item's damage dealt is counted
// against its id (CreditKill). Names keep the order they were first registered in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"

struct RunFigures {
    int runs = 0;
    int levelups = 0;
    int chestsOpened = 0;
    int deaths = 0;
    int finalWindowsShown = 0;
    double aliveSeconds = 0;               // all runs of the process
    int maxLiveEnemies = 0;                // all frames of the process
    double runAliveSeconds = 0;            // this run
    eng::Vec3 playerPosition;              // this run, last seen
    bool playerSeen = false;               // this run
    bool playerDead = false;               // this run
    bool finalWindowShown = false;         // this run
    int stagesWon = 0;                     // all runs of the process
    int bossesArrived = 0;                 // all runs of the process
    int bossesKilled = 0;                  // all runs of the process
    int victoryWindowsShown = 0;           // all runs of the process
    bool victoryWindowShown = false;       // this run
    std::vector<std::string> creditNames;  // all runs: the items kills are credited to
    std::vector<int> creditKills;          // kills of the item of the same index
};

class RunStats {
public:
    static void RunStarted();
    static void LevelupTaken();
    static void ChestOpened();
    // The id kills of the item `name` are credited under (the same for the same name); -1 for an
    // empty name, which credits nothing.
    static int CreditId(std::string_view name);
    // One more kill for the item of `id`; ids out of range are ignored.
    static void CreditKill(int id);
    // Kills credited to `name` so far (0 for a name never credited).
    static int KillsBy(std::string_view name);
    static void StageWon();
    static void BossArrived();
    static void BossKilled();
    // Once per engine frame, after it: reads the scene's run manager, player, HUD and enemies.
    static void SampleFrame();

    static const RunFigures& figures() { return figures_; }
    // Back to zero; for tests and programs that start over.
    static void Reset() { figures_ = {}; }

private:
    static inline RunFigures figures_;
};
