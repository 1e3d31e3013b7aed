// AssetLibrary::Reload: the loaded files read again into the objects already handed out, or, when
// one of them no longer reads, nothing changed at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetLibrary.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/assets/ContentTestTypes.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Checks reloading against real files: two small JSON documents are written to a scratch folder,
// loaded through a library, overwritten on disk and read again with Reload. The fixture rebuilds
// the folder for each test, with percentForCoins at 50 and MaxHP at 100, and removes it
// afterwards. The tests hold on to the pointers from the first load and look for new or old values
// through them, since a reload has to work on those very objects.
struct ContentReload : ::testing::Test {
    // The process id keeps test processes that run at the same time from deleting each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("arena-content-reload-" + std::to_string(::getpid()));
    void SetUp() override {
        test::RegisterContentTestTypes();
        fs::remove_all(root);
        fs::create_directories(root);
        Write("table.json", Table(50));
        Write("enemy.json", Enemy(100));
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    static std::string Table(int percent) {
        return R"({"kind": "asset", "type": "TestTable", "fields": {"percentForCoins": )" +
               std::to_string(percent) + "}}";
    }
    // Takes the value as raw JSON text, so a test can put in something of the wrong type. "250"
    // gives a number, while "\"lots\"" gives a quoted string.
    static std::string Enemy(const std::string& maxHP) {
        return R"({"kind": "template", "root": {"name": "Enemy", "components": [{"type": "TestHealth", "fields":
               {"MaxHP": )" +
               maxHP + "}}]}}";
    }
    static std::string Enemy(int maxHP) { return Enemy(std::to_string(maxHP)); }
    static float MaxHP(const TemplateRef& t) { return t->root().GetComponent<test::TestHealth>()->MaxHP; }
};

TEST_F(ContentReload, NewContentsReachTheObjectsHandedOut) {
    AssetLibrary library(root);
    const auto table = library.Load<test::TestTable>("table.json");
    const TemplateRef enemy = library.LoadTemplate("enemy.json");
    ASSERT_TRUE(table && enemy) << library.lastError().ToString();
    // The count is static and shared by every library in the process, so the test compares it with
    // a starting value instead of a fixed number.
    const int before = AssetLibrary::ReloadCount();

    Write("table.json", Table(75));
    Write("enemy.json", Enemy(250));
    int files = 0;
    ASSERT_TRUE(library.Reload(&files)) << library.lastError().ToString();
    EXPECT_EQ(files, 2);
    EXPECT_EQ(table->percentForCoins, 75);
    EXPECT_FLOAT_EQ(MaxHP(enemy), 250);
    EXPECT_EQ(library.LoadTemplate("enemy.json"), enemy);  // the same object, new contents
    EXPECT_EQ(AssetLibrary::ReloadCount(), before + 1);
}

TEST_F(ContentReload, OneBrokenFileRefusesTheWholeReload) {
    AssetLibrary library(root);
    const auto table = library.Load<test::TestTable>("table.json");
    const TemplateRef enemy = library.LoadTemplate("enemy.json");
    ASSERT_TRUE(table && enemy);
    const int before = AssetLibrary::ReloadCount();

    Write("table.json", Table(75));          // good, but must not be taken alone
    Write("enemy.json", Enemy("\"lots\""));  // broken
    EXPECT_FALSE(library.Reload());
    EXPECT_EQ(library.lastError().ToString(),
              "file 'enemy.json', object 'Enemy', field 'TestHealth.MaxHP': expected a number, got a string");
    // The table file now holds a valid 75, yet the 50 from the first load must still be there.
    EXPECT_EQ(table->percentForCoins, 50);
    EXPECT_FLOAT_EQ(MaxHP(enemy), 100);
    EXPECT_EQ(AssetLibrary::ReloadCount(), before);

    fs::remove(root / "enemy.json");  // a file gone is refused as well
    EXPECT_FALSE(library.Reload());
    // Looks just for the file name, so the rest of the message may change freely.
    EXPECT_NE(library.lastError().ToString().find("enemy.json"), std::string::npos);
    EXPECT_FLOAT_EQ(MaxHP(enemy), 100);
}

}  // namespace
}  // namespace eng
