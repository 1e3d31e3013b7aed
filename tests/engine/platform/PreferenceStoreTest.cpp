// The preference store: values, flushing that never loses the previous state, corrupt files moved
// aside, and the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/LogCapture.h"

namespace eng {

// Runs Save's steps one at a time, to stop between them as a crash would.
struct PreferenceStoreTestAccess {
    static bool WriteTemporary(PreferenceStore& s, std::filesystem::path& temp) {
        return s.WriteTemporary(temp);
    }
};

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("arena-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "preferences.json";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<fs::path> Files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir, file;
    test::LogCapture log;
};

TEST_F(PreferenceStoreTest, ValuesPersistAcrossSaveAndReopen) {
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetString("PlayerData"), "");
        s.SetString("PlayerData", R"({"key":"PlayerData","coins":0})");
        s.SetString("../../etc/passwd", "only data");  // keys never become paths
        s.SetString("gone", "x");
        s.DeleteKey("gone");
        s.DeleteKey("never there");
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("PlayerData"), R"({"key":"PlayerData","coins":0})");
    EXPECT_EQ(again.GetString("../../etc/passwd"), "only data");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(Files(), std::vector<fs::path>{"preferences.json"});  // no temporary left
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, ACrashBetweenWriteAndRenameKeepsTheOldContent) {
    {
        PreferenceStore s(file);
        s.SetString("coins", "10");
        ASSERT_TRUE(s.Save());
    }
    const std::string before = ReadFile(file);
    {
        PreferenceStore s(file);
        s.SetString("coins", "20");
        fs::path temp;
        ASSERT_TRUE(PreferenceStoreTestAccess::WriteTemporary(s, temp));
        EXPECT_TRUE(fs::exists(temp));
        // The process dies here: no rename.
    }
    EXPECT_EQ(ReadFile(file), before);
    PreferenceStore after(file);
    EXPECT_EQ(after.GetString("coins"), "10");
    // The next save replaces the file as usual.
    after.SetString("coins", "30");
    EXPECT_TRUE(after.Save());
    EXPECT_EQ(PreferenceStore(file).GetString("coins"), "30");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferenceStoreTest, CorruptFilesAreMovedAsideOnceAndTheStoreStartsEmpty) {
    const char* corrupt[] = {"{\"coins\": \"1\"", "[\"a\"]", "{\"coins\": 5}", "", "\xff\xfe garbage"};
    for (const char* text : corrupt) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(file, text);
        log.Clear();
        PreferenceStore s(file);
        EXPECT_EQ(s.size(), 0u) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        std::vector<fs::path> files = Files();
        ASSERT_EQ(files.size(), 1u);
        const std::string aside = files[0].string();
        EXPECT_TRUE(aside.starts_with("preferences.json.corrupt-")) << aside;
        EXPECT_EQ(ReadFile(dir / aside), text);  // kept, byte for byte
        EXPECT_EQ(log.lines()[0],
                  "Preference store '" + file.string() + "' is unusable (" +
                      (std::string(text) == "[\"a\"]"          ? "it is not a JSON object"
                       : std::string(text) == "{\"coins\": 5}" ? "the value of 'coins' is not a string"
                                                               : "it is not valid JSON") +
                      "); moved to '" + (dir / aside).string() + "', starting empty");
        // It works as a store from then on.
        s.SetString("a", "b");
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(PreferenceStore(file).GetString("a"), "b");
    }
}

TEST_F(PreferenceStoreTest, TwoCorruptionsInTheSameSecondKeepBothFiles) {
    PreferenceStore::SetClock([] { return std::time_t{1767623400}; });  // 2026-01-05 14:30:00 UTC
    WriteFile(file, "bad one");
    { PreferenceStore s(file); }
    WriteFile(file, "bad two");
    { PreferenceStore s(file); }
    PreferenceStore::SetClock(nullptr);
    const std::vector<fs::path> expected = {"preferences.json.corrupt-20260105-143000",
                                            "preferences.json.corrupt-20260105-143000-1"};
    ASSERT_EQ(Files(), expected);
    EXPECT_EQ(ReadFile(dir / expected[0]), "bad one");
    EXPECT_EQ(ReadFile(dir / expected[1]), "bad two");
}

TEST_F(PreferenceStoreTest, TheDataFolderFollowsXdgThenHomeAndTheOverride) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DataFolder::Get(), fs::path("/xdg/data/arena"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(DataFolder::Get(), fs::path("/home/player/.local/share/arena"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Get(), fs::path("/home/player/.local/share/arena"));
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");

    DataFolder::SetOverride(dir);
    PreferenceStore::ReopenShared();
    EXPECT_EQ(PreferenceStore::Shared().file(), dir / "preferences.json");
    PreferenceStore::Shared().SetString("k", "v");
    EXPECT_TRUE(PreferenceStore::Shared().Save());
    EXPECT_EQ(PreferenceStore(file).GetString("k"), "v");
    DataFolder::SetOverride({});
    PreferenceStore::ReopenShared();
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace eng
