// The game's program. Window on a desktop, or off-screen and headless runs for screenshots and tests;
// an automatic player, progress lines and the run's figures (see --help).
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/ArenaAutopilot.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/SpawnersManager.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "game/run/RunStats.h"
#include "runtime/DesktopApp.h"

namespace {

// The record's totals when the program started: the summary counts what this process added, over
// every run it played (each run saves the record when its scene goes). Wide enough that a total
// near the limit of int cannot overflow the difference.
struct RecordStart {
    bool known = false;
    int64_t coins = 0;
    int64_t kills = 0;
};
RecordStart recordStart;
std::optional<float> playerHealth;
std::optional<int> maxEnemies;
eng::Handle<LevelManager> healthSetFor;
std::vector<std::string> giveItems;
constexpr const char* kCatalogueFile = "data/Catalogue.json";
eng::Handle<LevelingCharacter> givenTo;

bool IsWeapon(const std::string& item) {
    return static_cast<bool>(LevelingManager::GetWeaponAtLevel(item, 0));
}

// The first --give name the game's catalogue does not have (names compare lower-cased, as the
// loadout's do); empty when it has them all. The catalogue is read here because the program may start
// in a scene without the run.
bool FindUnknownItem(std::string& unknown, std::string& error) {
    if (giveItems.empty()) return true;
    eng::AssetLibrary library;
    const auto catalogue = library.Load<LevelingContents>(kCatalogueFile);
    if (!catalogue) {
        error = library.lastError().ToString();
        return false;
    }
    auto holds = [](const std::vector<CharacterItem>& items, const std::string& name) {
        const std::string lowered = eng::ToLowerInvariant(name);
        for (const CharacterItem& item : items)
            if (eng::ToLowerInvariant(item.Name) == lowered) return true;
        return false;
    };
    for (const std::string& item : giveItems) {
        if (!holds(catalogue->Weapons, item) && !holds(catalogue->Artifacts, item)) {
            unknown = item;
            return true;
        }
    }
    return true;
}

// Once per loadout, after it took its starting items: the --give items, in order.
void GiveItems() {
    LevelingCharacter* loadout = LevelingManager::CurrentPlayer.get();
    if (giveItems.empty() || loadout == nullptr || loadout == givenTo.get()) return;
    givenTo = loadout;
    for (const std::string& item : giveItems) {
        if (IsWeapon(item))
            loadout->GiveWeapon(item);
        else
            loadout->GiveArtifact(item);
    }
}

// Once per run scene: notes the record's start and applies --max-enemies and --player-health.
void OnRunScene(eng::Engine& engine) {
    LevelManager* run = LevelManager::Instance.get();
    if (run == nullptr || run == healthSetFor.get()) return;
    healthSetFor = run;
    if (maxEnemies)
        for (SpawnersManager* timetable : engine.FindAll<SpawnersManager>(true))
            timetable->MaxLiveEnemies = *maxEnemies;
    if (!recordStart.known && run->playerData) {
        recordStart = {true, int64_t{run->playerData->coins} - run->playerData->RunCoins(),
                       int64_t{run->playerData->enemiesKilled} - run->playerData->RunKills()};
    }
    if (!playerHealth) return;
    if (PlayerController* player = run->player.get()) {
        if (HealthController* health = player->healthController.get()) {
            health->MaxHP = *playerHealth;
            health->currentHP = *playerHealth;
        }
    }
}

int64_t RecordCoins() {
    const LevelManager* run = LevelManager::Instance.get();
    return run != nullptr && run->playerData && recordStart.known ? run->playerData->coins - recordStart.coins
                                                                  : 0;
}

int64_t RecordKills() {
    const LevelManager* run = LevelManager::Instance.get();
    return run != nullptr && run->playerData && recordStart.known
               ? run->playerData->enemiesKilled - recordStart.kills
               : 0;
}

int Level() {
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    return hud != nullptr ? hud->currentLevel + 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppDescription app;
    app.name = "stickman-arena";
    app.title = "Stickman Arena";
    app.start = [](eng::Engine& engine, const rt::RunOptions& options, std::string& error) {
        RegisterGameTypes();
        if (!arena::RegisterGameScenes(engine, error)) return rt::StartResult::Failed;
        const std::string scene = options.scene.empty() ? arena::kStartScene : options.scene;
        if (!engine.HasScene(scene)) {
            error = "--scene: no scene named '" + scene + "'";
            return rt::StartResult::BadCommandLine;
        }
        if (!engine.LoadSceneNow(scene)) {
            error = "cannot load the scene '" + scene + "'";
            return rt::StartResult::Failed;
        }
        playerHealth = options.playerHealth;
        maxEnemies = options.maxEnemies;
        giveItems = options.give;
        std::string unknown;
        if (!FindUnknownItem(unknown, error)) return rt::StartResult::Failed;
        if (!unknown.empty()) {
            error = "--give: the catalogue has no item named '" + unknown + "'";
            return rt::StartResult::BadCommandLine;
        }
        OnRunScene(engine);
        return rt::StartResult::Started;
    };
    app.autopilot = &arena::PlayArena;
    app.afterFrame = [](eng::Engine& engine) {
        OnRunScene(engine);
        GiveItems();
        RunStats::SampleFrame();
    };
    app.progress = [](eng::Engine&) {
        return eng::Format("level %d, kills %lld, %zu enemies", Level(),
                           static_cast<long long>(RecordKills()), EnemyController::enemies.size());
    };
    app.summary = [](eng::Engine&, nlohmann::ordered_json& out) {
        const RunFigures& f = RunStats::figures();
        out["alive_seconds"] = std::round(f.aliveSeconds * 1000.0) / 1000.0;
        out["died"] = f.deaths > 0;
        out["kills"] = RecordKills();
        out["level"] = Level();
        out["coins_run"] = RecordCoins();
        out["chests_opened"] = f.chestsOpened;
        out["levelups"] = f.levelups;
        out["max_live_enemies"] = f.maxLiveEnemies;
        out["runs"] = f.runs;
        out["deaths"] = f.deaths;
        out["final_window_shown"] = f.finalWindowsShown > 0;
        const LevelManager* run = LevelManager::Instance.get();
        out["run_has_chests"] = run != nullptr && static_cast<bool>(run->lootboxPrefab);
        out["player_seen"] = f.playerSeen;
        out["player_x"] = std::round(f.playerPosition.x * 1000.0) / 1000.0;
        out["player_z"] = std::round(f.playerPosition.z * 1000.0) / 1000.0;
    };
    return rt::RunDesktopApp(argc, argv, app);
}
