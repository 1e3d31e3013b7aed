// The game's program. Window on a desktop, or off-screen and headless runs for screenshots and tests;
// an automatic player, progress lines and the run's figures (see --help).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "avatar/AvatarTypes.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/core/StringUtil.h"
#include "engine/input/Input.h"
#include "engine/platform/ContentFolder.h"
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
#include "game/leveling/LoadoutFile.h"
#include "game/leveling/TableExp.h"
#include "game/leveling/UI_MainManager.h"
#include "game/menu/GameSettings.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "game/run/RunStats.h"
#include "runtime/BatchRunner.h"
#include "runtime/DesktopApp.h"
#include "runtime/OutputFile.h"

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
constexpr const char* kExperienceTableFile = "data/ExperienceTable.json";
bool untilDeath = false;
eng::Handle<LevelingCharacter> givenTo;

bool IsWeapon(const std::string& item) {
    return static_cast<bool>(LevelingManager::GetWeaponAtLevel(item, 0));
}

// The game's catalogue, read here because the program may start in a scene without the run (and a
// batch checks its loadouts before any run starts); null with `error`.
std::shared_ptr<const LevelingContents> LoadCatalogue(eng::AssetLibrary& library, std::string& error) {
    auto catalogue = library.Load<LevelingContents>(kCatalogueFile);
    if (!catalogue) error = library.lastError().ToString();
    return catalogue;
}

// The first --give name the catalogue does not have (names compare lower-cased, as the loadout's
// do); empty when it has them all.
std::string FindUnknownItem(const LevelingContents& catalogue, const std::vector<std::string>& items) {
    for (const std::string& item : items)
        if (!CatalogueHolds(catalogue, item)) return item;
    return {};
}

// Checks --give and every --loadout against the content; with `apply`, the run's loadout forces its
// starting items and offers. Failed (the catalogue cannot be read) or BadCommandLine with `error`.
rt::StartResult CheckItems(const rt::RunOptions& options, bool apply, std::string& error) {
    if (options.give.empty() && options.loadouts.empty()) return rt::StartResult::Started;
    eng::AssetLibrary library;
    const auto catalogue = LoadCatalogue(library, error);
    if (!catalogue) return rt::StartResult::Failed;
    const std::string unknown = FindUnknownItem(*catalogue, options.give);
    if (!unknown.empty()) {
        error = "--give: the catalogue has no item named '" + unknown + "'";
        return rt::StartResult::BadCommandLine;
    }
    for (const std::string& name : options.loadouts) {
        std::vector<std::string> items;
        if (!ResolveLoadout(library, *catalogue, name, items, error)) {
            error = "--loadout: " + error;
            return rt::StartResult::BadCommandLine;
        }
        if (!apply) continue;
        LevelingCharacter::ForcedStartingItems = items;
        LevelingManager::OffersOnly.clear();
        for (const std::string& item : items) LevelingManager::OffersOnly.insert(eng::ToLowerInvariant(item));
    }
    return rt::StartResult::Started;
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

// Hot reload: F5, or with --watch a change under the content folder (looked at twice a second),
// reads the game's content again; the outcome shows over the picture for a while and goes to the log.
class ContentReloader {
public:
    using Clock = std::chrono::steady_clock;

    // From now on a change under the content folder reloads it.
    void Watch() {
        watch_ = true;
        seen_ = ContentState();
        nextLook_ = Clock::now() + std::chrono::milliseconds(500);
    }

    void AfterFrame(eng::Engine& engine) {
        const eng::Input* input = engine.GetSystem<eng::Input>();
        bool asked = input != nullptr && input->GetKeyDown(eng::KeyCode::F5);
        const auto now = Clock::now();
        if (watch_ && now >= nextLook_) {
            nextLook_ = now + std::chrono::milliseconds(500);
            const auto state = ContentState();
            if (state != seen_) asked = true;
            seen_ = state;
        }
        if (!asked) return;
        int files = 0;
        std::string error;
        if (arena::ReloadGameContent(files, error)) {
            notice_ = eng::Format("content reloaded: %d files", files);
            isError_ = false;
            until_ = now + std::chrono::seconds(3);
        } else {
            notice_ = "content reload refused, the old data stays in use:\n" + error;
            isError_ = true;
            until_ = now + std::chrono::seconds(10);
        }
    }
    std::string Notice(bool& isError) const {
        isError = isError_;
        return Clock::now() < until_ ? notice_ : std::string();
    }

private:
    // The newest change time and the count of the content folder's files, so an edit, a new file
    // and a removed one all count as a change.
    static std::pair<std::filesystem::file_time_type, size_t> ContentState() {
        // The file clock's epoch is not the Unix one: times before it are negative.
        std::pair<std::filesystem::file_time_type, size_t> state{std::filesystem::file_time_type::min(), 0};
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(eng::ContentFolder::Get(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            state.first = std::max(state.first, it->last_write_time(ec));
            ++state.second;
        }
        return state;
    }

    std::string notice_;
    bool isError_ = false;
    Clock::time_point until_{};
    Clock::time_point nextLook_{};
    bool watch_ = false;
    std::pair<std::filesystem::file_time_type, size_t> seen_{};
};
ContentReloader reloader;

// The balance batch: checks the content folder and the loadouts, then runs this program once per
// seed and loadout.
int Usage(const std::string& name, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s", name.c_str(), message.c_str(), rt::RunOptionsUsage(name).c_str());
    return 2;
}

// --content for the modes that run no engine of their own here; false with `message`.
bool UseContentFolder(const rt::RunOptions& options, std::string& message) {
    if (options.contentDir.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::is_directory(options.contentDir, ec)) {
        message = "--content: '" + options.contentDir + "' is not a folder";
        return false;
    }
    eng::ContentFolder::SetOverride(std::filesystem::absolute(options.contentDir, ec));
    return true;
}

// --export-exp: the content's experience table as its CSV header and row.
int ExportExperienceTable(const rt::RunOptions& options, const std::string& name) {
    std::string error;
    if (!UseContentFolder(options, error)) return Usage(name, error);
    RegisterGameTypes();
    if (!rt::CheckOutputPath(options.exportExpPath, error)) {
        std::fprintf(stderr, "%s: cannot write the experience table to '%s': %s\n", name.c_str(),
                     options.exportExpPath.c_str(), error.c_str());
        return 1;
    }
    eng::AssetLibrary library;
    const auto table = library.Load<TableExp>(kExperienceTableFile);
    if (!table) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), library.lastError().ToString().c_str());
        return 1;
    }
    if (!rt::WriteOutputFile(options.exportExpPath, TableExp::CsvHeader() + table->ToCsvString() + "\n",
                             error)) {
        std::fprintf(stderr, "%s: cannot write the experience table to '%s': %s\n", name.c_str(),
                     options.exportExpPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: experience table written to %s\n", name.c_str(), options.exportExpPath.c_str());
    return 0;
}

int RunBatch(const rt::RunOptions& options, const std::string& name) {
    auto usage = [&](const std::string& message) { return Usage(name, message); };
    std::string error;
    if (!UseContentFolder(options, error)) return usage(error);
    RegisterGameTypes();
    const rt::StartResult checked = CheckItems(options, false, error);
    if (checked == rt::StartResult::BadCommandLine) return usage(error);
    if (checked == rt::StartResult::Failed) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return 1;
    }
    rt::BatchSetup setup;
    // The running image itself, even when a rebuild has replaced the file since the batch started.
    setup.program = "/proc/self/exe";
    setup.programName = name;
    setup.contentDir = eng::ContentFolder::Get().string();
    setup.loadouts = options.loadouts.empty() ? std::vector<std::string>{""} : options.loadouts;
    setup.duration = options.duration.value_or(300);
    return rt::RunBatch(options, setup);
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppDescription app;
    app.name = "stickman-arena";
    app.title = "Stickman Arena";
    app.start = [](eng::Engine& engine, const rt::RunOptions& options, std::string& error) {
        RegisterGameTypes();
        RegisterAvatarTypes();
        if (!arena::RegisterGameScenes(engine, error)) return rt::StartResult::Failed;
        if (!arena::RegisterToolkitScenes(engine, error)) return rt::StartResult::Failed;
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
        untilDeath = options.untilDeath;
        if (options.watch) reloader.Watch();
        if (const rt::StartResult checked = CheckItems(options, true, error);
            checked != rt::StartResult::Started)
            return checked;
        OnRunScene(engine);
        // The stored window, drawing and sound settings, from the first frame on.
        GameSettings::Current().Apply(nullptr);
        return rt::StartResult::Started;
    };
    app.autopilot = &arena::PlayArena;
    app.afterFrame = [](eng::Engine& engine) {
        reloader.AfterFrame(engine);
        OnRunScene(engine);
        GiveItems();
        RunStats::SampleFrame();
    };
    app.notice = [](eng::Engine&, bool& isError) { return reloader.Notice(isError); };
    app.finished = [](eng::Engine&) { return untilDeath && RunStats::figures().deaths > 0; };
    app.progress = [](eng::Engine&) {
        return eng::Format("level %d, kills %lld, %zu enemies", Level(),
                           static_cast<long long>(RecordKills()), EnemyController::enemies.size());
    };
    app.summary = [](eng::Engine&, nlohmann::ordered_json& out) {
        const RunFigures& f = RunStats::figures();
        out["alive_seconds"] = std::round(f.aliveSeconds * 1000.0) / 1000.0;
        out["died"] = f.deaths > 0;
        out["kills"] = RecordKills();
        nlohmann::ordered_json byWeapon = nlohmann::ordered_json::object();
        for (size_t i = 0; i < f.creditNames.size(); ++i)
            if (f.creditKills[i] > 0) byWeapon[f.creditNames[i]] = f.creditKills[i];
        out["kills_by_weapon"] = std::move(byWeapon);
        out["level"] = Level();
        out["coins_run"] = RecordCoins();
        out["chests_opened"] = f.chestsOpened;
        out["levelups"] = f.levelups;
        out["max_live_enemies"] = f.maxLiveEnemies;
        out["runs"] = f.runs;
        out["deaths"] = f.deaths;
        out["final_window_shown"] = f.finalWindowsShown > 0;
        out["stage_won"] = f.stagesWon > 0;
        out["victory_window_shown"] = f.victoryWindowsShown > 0;
        out["bosses_arrived"] = f.bossesArrived;
        out["bosses_killed"] = f.bossesKilled;
        const LevelManager* run = LevelManager::Instance.get();
        out["run_has_chests"] = run != nullptr && static_cast<bool>(run->lootboxPrefab);
        out["player_seen"] = f.playerSeen;
        out["player_x"] = std::round(f.playerPosition.x * 1000.0) / 1000.0;
        out["player_z"] = std::round(f.playerPosition.z * 1000.0) / 1000.0;
    };
    const rt::ParseResult parsed = rt::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help || !parsed.error.empty()) return rt::RunDesktopApp(argc, argv, app);
    if (!parsed.options.exportExpPath.empty()) return ExportExperienceTable(parsed.options, app.name);
    if (parsed.options.batch) return RunBatch(parsed.options, app.name);
    return rt::RunDesktopApp(argc, argv, app);
}
