/*
 * Loads a LevelingContents asset from JSON through AssetLibrary and checks each kind of field:
 * nested lists, a reference to a template file, and the defaults of fields left out. The files are
 * written into a temporary folder that is removed afterwards. The same test then loads a file with
 * a misspelt field, which must be refused with an error that names the field.
 */
#include "game/leveling/LevelingContents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetLibrary.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

// A content folder of the test's own.
struct ContentFolder {
    // The process id keeps test programs that run at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("arena-leveling-content-" + std::to_string(::getpid()));
    ContentFolder() {
        // An earlier process with the same id may have ended without cleaning up, so leftovers go
        // first.
        fs::remove_all(root);
        fs::create_directories(root / "templates");
        fs::create_directories(root / "data");
    }
    ~ContentFolder() { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // library reads it. The parent folder must already exist.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(root / path) << text; }
};

TEST(LevelingContents, LoadsFromAContentFileWithTemplatesAndDefaults) {
    // The file names its type as text, so the game's types have to be registered before the first
    // load.
    RegisterGameTypes();
    ContentFolder content;
    content.Write("templates/Sword0.json", R"({"kind": "template", "root": {"name": "Sword0"}})");
    content.Write("data/Leveling.json", R"({"kind": "asset", "type": "LevelingContents", "fields": {
        "Weapons": [{"Name": "Sword", "achievmentNeeded": "hero", "Levels": [
            {"ItemPrefab": {"asset": "templates/Sword0.json"}, "ItemLevelName": "Sword",
             "ItemLevelDescription": "A blade"},
            {"ItemLevelName": "Sword+"}]}],
        "Artifacts": [{"Name": "Ring", "canDropped": false, "Levels": [{"ItemLevelName": "Ring"}]}],
        "CraftingReceipts": [{"ResultItem": {"ItemName": "Ring", "ItemLevel": 0},
                              "NeedItems": [{"ItemName": "Sword", "ItemLevel": 1}],
                              "RemovableItems": [{"ItemName": "Sword", "ItemLevel": 1}]}]}})");

    eng::AssetLibrary library(content.root);
    auto leveling = library.Load<LevelingContents>("data/Leveling.json");
    ASSERT_NE(leveling, nullptr) << library.lastError().ToString();
    ASSERT_EQ(leveling->Weapons.size(), 1u);
    const CharacterItem& sword = leveling->Weapons[0];
    // The file leaves canDropped out for Sword, so this is the default; Ring below sets it to
    // false explicitly.
    EXPECT_TRUE(sword.canDropped);
    EXPECT_EQ(sword.achievmentNeeded, "hero");
    ASSERT_EQ(sword.Levels.size(), 2u);
    ASSERT_NE(sword.Levels[0].ItemPrefab, nullptr);
    EXPECT_EQ(sword.Levels[0].ItemPrefab->root().name(), "Sword0");
    EXPECT_EQ(sword.Levels[0].ItemLevelDescription, "A blade");
    // A level may leave out its prefab, and the reference is then null instead of an error.
    EXPECT_EQ(sword.Levels[1].ItemPrefab, nullptr);
    EXPECT_FALSE(leveling->Artifacts[0].canDropped);
    EXPECT_EQ(leveling->CraftingReceipts[0].NeedItems[0], (ItemLevelName{"Sword", 1}));

    // A misspelt field refuses the file and names the field.
    content.Write("data/Broken.json", R"({"kind": "asset", "type": "LevelingContents", "fields": {
        "Weapons": [{"Name": "Sword", "Levelz": []}]}})");
    // The load returns null for the whole file rather than the part that could be read, and the
    // reason stays in lastError.
    EXPECT_EQ(library.Load<LevelingContents>("data/Broken.json"), nullptr);
    EXPECT_NE(library.lastError().ToString().find("Levelz"), std::string::npos)
        << library.lastError().ToString();
}

}  // namespace
