/*
 * Checks how a loadout name becomes a list of item names, using real JSON files in a temporary
 * content folder and a small in-memory catalogue. A name is resolved either through its file under
 * loadouts or as a single catalogue item, and each refusal must explain itself in the error text.
 */
#include "game/leveling/LoadoutFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetLibrary.h"
#include "game/leveling/LevelingContents.h"

namespace {

namespace fs = std::filesystem;

// Entries are filled by position and have no levels, since resolving a loadout here depends on
// item names alone.
LevelingContents Catalogue() {
    LevelingContents c;
    c.Weapons.push_back({true, "", "Pistol", {}});
    c.Artifacts.push_back({true, "", "Shield", {}});
    return c;
}

TEST(LoadoutFile, ReadsAFileOrAnItemNameAndRefusesWhatIsWrong) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("arena-loadouts-" + std::to_string(::getpid()));
    fs::create_directories(root / "loadouts");
    auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the library reads it.
        std::ofstream(root / "loadouts" / (name + ".json")) << text;
    };
    // Lower-case "pistol" must match the catalogue's "Pistol" and come back as written; the
    // repeated Shield must stay repeated.
    write("Tank", R"({"kind": "loadout", "items": ["pistol", "Shield", "Shield"]})");
    write("NoKind", R"({"items": ["Pistol"]})");
    write("Empty", R"({"kind": "loadout", "items": []})");
    write("Stranger", R"({"kind": "loadout", "items": ["Pistol", "Sword"]})");
    write("Extra", R"({"kind": "loadout", "items": ["Pistol"], "offers": []})");
    write("Broken", R"({"kind": "loadout", "items": [)");
    eng::AssetLibrary library(root);
    const LevelingContents catalogue = Catalogue();
    std::vector<std::string> items;
    std::string error;

    ASSERT_TRUE(ResolveLoadout(library, catalogue, "Tank", items, error)) << error;
    EXPECT_EQ(items, (std::vector<std::string>{"pistol", "Shield", "Shield"}));
    // No Shield.json exists, so the catalogue item answers. The list still holds Tank's three
    // names, so equality also shows that it is replaced, not extended.
    ASSERT_TRUE(ResolveLoadout(library, catalogue, "Shield", items, error)) << error;
    EXPECT_EQ(items, (std::vector<std::string>{"Shield"}));

    // Joined to the folder, the last name would lead to the existing Tank.json, so a missing file
    // cannot explain its refusal.
    const std::pair<const char*, const char*> refused[] = {
        {"NoKind", "loadouts/NoKind.json: \"kind\" must be \"loadout\""},
        {"Empty", "loadouts/Empty.json: \"items\" must be a non-empty list of catalogue item names"},
        {"Stranger", "loadouts/Stranger.json: the catalogue has no item named 'Sword'"},
        {"Extra", "loadouts/Extra.json: unknown key 'offers'"},
        {"Catapult",
         "no loadout named 'Catapult': neither loadouts/Catapult.json in the content folder nor a "
         "catalogue item"},
        // A name that is not a plain file name never reaches outside the loadouts folder.
        {"../loadouts/Tank",
         "no loadout named '../loadouts/Tank': neither loadouts/../loadouts/Tank.json in the "
         "content folder nor a catalogue item"},
    };
    for (const auto& [name, message] : refused) {
        EXPECT_FALSE(ResolveLoadout(library, catalogue, name, items, error)) << name;
        EXPECT_EQ(error, message);
    }
    // Only the path is checked, which leaves the wording of the syntax error free.
    EXPECT_FALSE(ResolveLoadout(library, catalogue, "Broken", items, error));
    EXPECT_NE(error.find("loadouts/Broken.json"), std::string::npos) << error;
    fs::remove_all(root);
}

}  // namespace
