// Hot reload in a running arena: the game's scenes on a copy of the content folder, an edit to an
// enemy template, then the reload the program makes on F5 or --watch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/LevelingManager.h"
#include "game/run/HealthController.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = ReadText(p);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

struct HotReload : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("arena-reload-" + std::to_string(::getpid()));
    eng::test::TempDataFolder data{"reload"};
    std::unique_ptr<eng::AssetLibrary> library;
    std::unique_ptr<eng::test::TestScene> scene;
    std::set<const EnemyController*> seen;

    void SetUp() override {
        fs::remove_all(root);
        fs::copy(eng::AssetLibrary::DefaultRoot(), root, fs::copy_options::recursive);
        eng::Screen::SetSize(1280, 720);
        eng::Time::setTimeScale(1);
        library = std::make_unique<eng::AssetLibrary>(root);
        scene = std::make_unique<eng::test::TestScene>(1.0f / 60.0f);
        scene->engine().AddSystem<eng::Input>();
        scene->engine().AddSystem<eng::UiSystem>();
        RegisterGameTypes();
        std::string error;
        ASSERT_TRUE(arena::RegisterGameScenes(scene->engine(), *library, error)) << error;
        ASSERT_TRUE(scene->engine().LoadSceneNow(arena::kArenaScene));
        scene->Step();
    }
    void TearDown() override {
        scene.reset();
        fs::remove_all(root);
    }

    // Steps until an enemy spawns that was not there before; its maximum health (-1 when none came
    // within a minute of game time).
    float NextSpawnedMaxHP() {
        for (const EnemyController* e : EnemyController::enemies) seen.insert(e);
        for (int frame = 0; frame < 3600; ++frame) {
            scene->Step();
            for (const EnemyController* e : EnemyController::enemies) {
                if (!seen.insert(e).second) continue;
                const HealthController* h = e->healthController.get();
                return h != nullptr ? h->MaxHP : -1;
            }
        }
        return -1;
    }
};

TEST_F(HotReload, ABrokenEditIsRefusedAndAGoodOneChangesTheNextEnemy) {
    // The first waves send walkers.
    const fs::path walker = root / "templates/enemies/Walker.json";
    const std::string kept = R"("MaxHP": 20.0, "currentHP": 20.0)";
    EXPECT_FLOAT_EQ(NextSpawnedMaxHP(), 20);

    // A broken edit: refused naming the file and the field, and the run goes on with the old data.
    Replace(walker, kept, R"("MaxHP": "lots", "currentHP": 20.0)");
    int files = -1;
    std::string error;
    EXPECT_FALSE(arena::ReloadGameContent(*library, files, error));
    EXPECT_EQ(
        error,
        "file 'templates/enemies/Walker.json', object 'Walker', field 'HealthController.MaxHP': expected a "
        "number, got a string");
    EXPECT_FLOAT_EQ(NextSpawnedMaxHP(), 20);

    // A good edit: the next walker is made from the new template.
    Replace(walker, R"("MaxHP": "lots", "currentHP": 20.0)", R"("MaxHP": 77.0, "currentHP": 77.0)");
    ASSERT_TRUE(arena::ReloadGameContent(*library, files, error)) << error;
    EXPECT_GT(files, 1);
    EXPECT_FLOAT_EQ(NextSpawnedMaxHP(), 77);
}

TEST_F(HotReload, TheNextOfferReadsTheEditedCatalogue) {
    const auto pistol = [] { return LevelingManager::GetWeaponAtLevel("Pistol", 0); };
    ASSERT_TRUE(pistol());
    EXPECT_EQ(pistol()->ItemLevelDescription, "2 shots of 10 every 0.8 s");
    Replace(root / "data/Catalogue.json", R"("2 shots of 10 every 0.8 s")", R"("two quick shots")");
    int files = 0;
    std::string error;
    ASSERT_TRUE(arena::ReloadGameContent(*library, files, error)) << error;
    ASSERT_TRUE(pistol());
    EXPECT_EQ(pistol()->ItemLevelDescription, "two quick shots");
    EXPECT_EQ(pistol()->name, "Pistol");  // normalised again, not the raw asset
}

}  // namespace
