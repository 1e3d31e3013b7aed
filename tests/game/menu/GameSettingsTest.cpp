/*
 * Checks the player's settings from stored text to running program. The first tests save and load
 * them, and show that missing, damaged or unreadable input ends in defaults, with a log line only
 * when something was stored but unusable. The last test applies a set of settings and looks for
 * each effect where it lands: the program settings, the sound groups, the damage numbers and the
 * scene's quality budget. Much of that state is process-wide, so the tests that change it put it
 * back.
 */
#include "game/menu/GameSettings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PreferenceStore.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/leveling/UI_DamageNumbers.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

// A valid value for each of the ten members, which the other tests save, damage or apply. The
// music volume of 0 matters: it is the low end of the range and has to survive as a real value,
// not be taken for a missing one.
GameSettings Changed() {
    GameSettings s;
    s.masterVolume = 0.3f;
    s.effectsVolume = 0.5f;
    s.musicVolume = 0.0f;
    s.fullscreen = true;
    s.windowWidth = 1600;
    s.windowHeight = 900;
    s.renderScale = 0.75f;
    s.shadows = false;
    s.quality = QualityLevel::Low;
    s.damageNumbers = false;
    return s;
}

TEST(GameSettings, SurviveARestartOfTheProgram) {
    eng::test::TempDataFolder data{"settings"};
    ASSERT_TRUE(Changed().Save(eng::PreferenceStore::Shared()));
    // A new process: the store is opened again from its file and the settings read from it.
    eng::PreferenceStore::ReopenShared();
    GameSettings::ReloadCurrent();
    EXPECT_EQ(GameSettings::Current(), Changed());
    // The player record beside them is left alone.
    EXPECT_FALSE(eng::PreferenceStore::Shared().HasKey("PlayerData"));
    // Current is shared by the whole process, so the changed values must not outlive this test.
    GameSettings::Current() = GameSettings{};
}

TEST(GameSettings, AFreshStoreGivesTheDefaultsWithoutALogLine) {
    eng::test::LogCapture log;
    // The folder does not exist, so the store starts with no entry; having nothing stored is
    // normal and not worth a log line.
    eng::PreferenceStore store(std::filesystem::path("/nonexistent-arena-dir/prefs.json"));
    EXPECT_EQ(GameSettings::Load(store), GameSettings{});
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameSettings, ADamagedEntryFallsBackToItsDefaultWithOneLogLine) {
    struct Case {
        const char* member;
        const char* value;
    };
    // Each value is valid JSON but unusable for its member: out of range at either end, of the
    // wrong type, a fraction where a whole number is needed, or an unknown quality name.
    const Case cases[] = {
        {"masterVolume", "1.5"},     {"effectsVolume", "-0.1"}, {"musicVolume", "\"loud\""},
        {"fullscreen", "1"},         {"windowWidth", "100"},    {"windowHeight", "720.5"},
        {"windowWidth", "99999999"}, {"renderScale", "0.1"},    {"renderScale", "null"},
        {"shadows", "\"yes\""},      {"quality", "\"Ultra\""},  {"damageNumbers", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        eng::test::LogCapture log;
        // Every other member keeps its stored value.
        nlohmann::json j = nlohmann::json::parse(Changed().ToJson());
        // Parsing the value keeps its JSON type: "null" becomes an explicit null in a member that
        // is still present, and the quoted text becomes a string.
        j[c.member] = nlohmann::json::parse(c.value);
        const GameSettings loaded = GameSettings::Parse(j.dump());
        // Only the damaged member may change. With windowWidth at 100, the width returns to its
        // default while the height stays 900 and the volumes keep their stored values.
        GameSettings expected = Changed();
        GameSettings defaults;
        const std::string m = c.member;
        if (m == "masterVolume") expected.masterVolume = defaults.masterVolume;
        if (m == "effectsVolume") expected.effectsVolume = defaults.effectsVolume;
        if (m == "musicVolume") expected.musicVolume = defaults.musicVolume;
        if (m == "fullscreen") expected.fullscreen = defaults.fullscreen;
        if (m == "windowWidth") expected.windowWidth = defaults.windowWidth;
        if (m == "windowHeight") expected.windowHeight = defaults.windowHeight;
        if (m == "renderScale") expected.renderScale = defaults.renderScale;
        if (m == "shadows") expected.shadows = defaults.shadows;
        if (m == "quality") expected.quality = defaults.quality;
        if (m == "damageNumbers") expected.damageNumbers = defaults.damageNumbers;
        EXPECT_EQ(loaded, expected);
        // An ASSERT, because the next check reads the first line and must not run on an empty log.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(std::string("'") + c.member + "'"), std::string::npos)
            << log.lines()[0];
    }
}

TEST(GameSettings, AStoredTextThatIsNoObjectGivesTheDefaultsWithOneLogLine) {
    // The first text fails to parse; the other two parse but hold no members. Each gives a single
    // line for the whole text, not one for each setting.
    for (const char* text : {"{not json", "[1, 2]", "42"}) {
        SCOPED_TRACE(text);
        eng::test::LogCapture log;
        EXPECT_EQ(GameSettings::Parse(text), GameSettings{});
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(GameSettings, ApplyHandsTheWindowSoundAndBudgetsOn) {
    eng::test::TestScene scene;
    auto& quality = scene.Spawn<LevelQualitySettings>("Budget");
    // The revision keeps counting across the process, so the test compares it with its earlier
    // value, not with a fixed number.
    const uint64_t before = eng::AppSettings::Current().revision;
    const GameSettings s = Changed();
    s.Apply(&quality);
    const eng::AppSettings& app = eng::AppSettings::Current();
    EXPECT_GT(app.revision, before);
    EXPECT_TRUE(app.fullscreen);
    EXPECT_EQ(app.windowWidth, 1600);
    EXPECT_FALSE(app.shadows);
    EXPECT_FLOAT_EQ(app.masterVolume, 0.3f);
    EXPECT_FLOAT_EQ(app.renderScale, 0.75f);
    // The master volume goes to the program settings, while effects and music are set on their own
    // sound groups.
    EXPECT_FLOAT_EQ(eng::AudioSource::GroupVolume(eng::SoundGroup::Effects), 0.5f);
    EXPECT_FLOAT_EQ(eng::AudioSource::GroupVolume(eng::SoundGroup::Music), 0.0f);
    EXPECT_FALSE(UI_DamageNumbers::Enabled);
    EXPECT_EQ(quality.RagdollsAtOnce, GameSettings::RagdollsFor(QualityLevel::Low));
    // Low must be strictly below High; the check above alone would also pass if both levels had
    // the same budget.
    EXPECT_LT(quality.RagdollsAtOnce, GameSettings::RagdollsFor(QualityLevel::High));
    EXPECT_LT(quality.BloodLifetime, GameSettings::BloodLifetimeFor(QualityLevel::High));
    GameSettings{}.Apply(&quality);
    EXPECT_EQ(quality.RagdollsAtOnce, 10);  // High is the scene's own budget
    EXPECT_TRUE(UI_DamageNumbers::Enabled);
    // Applying the defaults has already turned the damage numbers back on; this clears what both
    // calls left in the program settings.
    eng::AppSettings::Current() = {};
}

}  // namespace
