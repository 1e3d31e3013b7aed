// The preference store: values, flushing that never loses the previous state, corrupt files moved
// aside, and the data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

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
    const char* corrupt[] = {"{\"coins\": \"1\"", "[\"a\"]", "", "\xff\xfe garbage", "{\"a\": 1e400}"};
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
                      (std::string(text) == "[\"a\"]" ? "it is not a JSON object" : "it is not valid JSON") +
                      "); moved to '" + (dir / aside).string() + "', starting empty");
        // It works as a store from then on.
        s.SetString("a", "b");
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(PreferenceStore(file).GetString("a"), "b");
    }
}

TEST_F(PreferenceStoreTest, AnEntryThatIsNotTextIsSetAsideAloneAndTheOthersLoad) {
    const std::string record = R"({\"key\":\"PlayerData\",\"coins\":40})";
    WriteFile(file, "{\"PlayerData\": \"" + record + "\", \"volume\": 0.5, \"flags\": {\"a\": [1, null]}," +
                        " \"name\": \"x\", \"volume.corrupt-taken\": \"y\"}");
    const std::string before = ReadFile(file);
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetString("PlayerData"), R"({"key":"PlayerData","coins":40})");
        EXPECT_EQ(s.GetString("name"), "x");
        EXPECT_FALSE(s.HasKey("volume") || s.HasKey("flags"));
        // Each bad value is kept as its JSON text under a key of its own, named in one line.
        std::map<std::string, std::string> aside;
        for (const auto& [key, value] : s.values())
            if (key.find(".corrupt-2") != std::string::npos) aside[key.substr(0, key.find('.'))] = value;
        EXPECT_EQ(aside,
                  (std::map<std::string, std::string>{{"flags", R"({"a":[1,null]})"}, {"volume", "0.5"}}));
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_NE(log.lines()[0].find(
                      "the value of 'flags' is not a string; it was kept as text under 'flags.corrupt-"),
                  std::string::npos)
            << log.lines()[0];
        EXPECT_EQ(ReadFile(file), before);  // nothing changes on disk until a save
        EXPECT_TRUE(s.Save());
    }
    EXPECT_EQ(Files(), std::vector<fs::path>{"preferences.json"});  // no file moved aside
    log.Clear();
    PreferenceStore again(file);
    EXPECT_EQ(again.size(), 5u);
    EXPECT_TRUE(log.lines().empty());
}

// A deep value under one key is set aside like any other; one too deep to read safely makes the
// file unusable (moved aside whole) instead of overflowing the stack; a repeated key keeps its last
// value, as the store always read it.
TEST_F(PreferenceStoreTest, DeepValuesAndRepeatedKeysNeitherCrashNorLoseTheRest) {
    const std::string deep = std::string(500, '[') + std::string(500, ']');
    WriteFile(file, "{\"a\": \"1\", \"deep\": " + deep + ", \"a\": \"2\", \"b\": \"x\"}");
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.GetString("a"), "2");
        EXPECT_EQ(s.GetString("b"), "x");
        EXPECT_FALSE(s.HasKey("deep"));
        EXPECT_EQ(s.size(), 3u);  // a, b and the deep value's text under a key of its own
    }
    log.Clear();
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    WriteFile(file, "{\"a\": \"1\", \"deep\": " + tooDeep + "}");
    PreferenceStore s(file);
    EXPECT_EQ(s.size(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("it is not valid JSON"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(Files().size(), 1u);  // the file, moved aside
}

TEST_F(PreferenceStoreTest, OpeningRemovesTemporariesOfSavesThatNeverFinished) {
    WriteFile(file, R"({"k": "v"})");
    // A process id that no process has (beyond the kernel's limit), a live one written just now, a
    // live one untouched for an hour, and names that only look alike.
    const std::string dead = "preferences.json.tmp-999999999";
    const std::string live = "preferences.json.tmp-" + std::to_string(::getpid());
    const std::string old = "preferences.json.tmp-1";
    for (const std::string& name :
         {dead, live, old, std::string("preferences.json.tmp-12x"), std::string("other.json.tmp-999999999")})
        WriteFile(dir / name, "{\"half\": ");
    fs::last_write_time(dir / old, fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::create_directory(dir / "preferences.json.tmp-999999998");  // not a file: left alone
    PreferenceStore s(file);
    EXPECT_EQ(s.GetString("k"), "v");
    std::vector<fs::path> kept = {"other.json.tmp-999999999", "preferences.json", live,
                                  "preferences.json.tmp-12x", "preferences.json.tmp-999999998"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Files(), kept);
}

// Children save again and again and are killed at random moments, mid-write, mid-sync or mid-rename;
// after every kill the file holds one complete state no older than the last one seen.
TEST_F(PreferenceStoreTest, KilledDuringSavesTheStoreIsAlwaysWholeAndNeverGoesBack) {
    std::mt19937 random(12345);
    int last = -1;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore s(file);
            int n = s.HasKey("count") ? std::stoi(s.GetString("count")) : 0;
            const std::string padding(4000, 'x');  // long enough that a write is not one step
            for (;;) {
                s.SetString("count", std::to_string(++n));
                s.SetString("padding", padding + std::to_string(n));
                s.Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        log.Clear();
        PreferenceStore s(file);
        EXPECT_TRUE(log.lines(LogLevel::Warning).empty()) << log.lines(LogLevel::Warning)[0];
        if (!s.HasKey("count")) {
            EXPECT_EQ(last, -1) << "round " << round;  // only before the first save ever finished
            continue;
        }
        const int count = std::stoi(s.GetString("count"));
        EXPECT_EQ(s.GetString("padding"), std::string(4000, 'x') + std::to_string(count));
        EXPECT_GE(count, last) << "round " << round;
        last = count;
    }
    EXPECT_GT(last, 0);
    // The killed children's temporaries went when the store was opened after them.
    EXPECT_EQ(Files(), std::vector<fs::path>{"preferences.json"});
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
