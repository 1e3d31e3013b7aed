// The character choice: the selection screen steps through the roster and stores the choice, a
// missing or unknown stored name falls back to the first character with one log line, and the run
// dresses its player as the chosen character, the squad character with its followers.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/player/CharacterSelector.h"
#include "game/squad/PlayerCharController.h"
#include "tests/support/GameScenes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

using eng::PreferenceStore;

TEST(CharacterRoster, AMissingOrUnknownStoredChoiceFallsBackToTheFirstWithOneLine) {
    eng::test::TempDataFolder data{"roster"};
    eng::test::LogCapture log;
    CharacterRoster roster;
    // The third field is the starting weapon and the position in the list is the index that
    // StoredChoice returns, so valid choices here are 0 and 1.
    roster.Characters = {{"ONE", nullptr, "Pistol", 0}, {"TWO", nullptr, "Blades", 2}};
    EXPECT_EQ(roster.StoredChoice(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    PreferenceStore::Shared().SetString(CharacterRoster::kChoiceKey, "NOBODY");
    EXPECT_EQ(roster.StoredChoice(), 0);
    // Fatal on a mismatch, because the next check indexes the second line and would read past the
    // end if only one had been logged.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("NOBODY"), std::string::npos);
    ASSERT_TRUE(roster.StoreChoice(1));
    // Index 2 is one past the last of two characters. The refusal must also leave the stored
    // choice alone: the read after the reopen still expects 1.
    EXPECT_FALSE(roster.StoreChoice(2));
    PreferenceStore::ReopenShared();  // as the next start reads it
    EXPECT_EQ(roster.StoredChoice(), 1);
    // A stored name that matches the roster adds no log line, so the count stays at the two from
    // the fallbacks.
    EXPECT_EQ(log.lines().size(), 2u);
}

struct CharacterChoice : ::testing::Test {
    std::unique_ptr<eng::test::GameScenes> game;
    // Borrowed from game, which owns the scene, so it dangles once TearDown resets game.
    eng::test::TestScene* scene = nullptr;

    void SetUp() override {
        // The list is static and outlives any one scene, so entries left by another test would
        // upset the size checks below.
        PlayerCharController::PlayerCharacters.clear();
        game = std::make_unique<eng::test::GameScenes>("choice");
        scene = game->scene.get();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with
        // unregistered scenes.
        ASSERT_TRUE(game->registered);
    }
    void TearDown() override {
        game.reset();
        PlayerCharController::PlayerCharacters.clear();
    }
    eng::Engine& engine() { return game->engine(); }
};

TEST_F(CharacterChoice, TheSelectionScreenStepsToTheSquadAndTheRunPlaysItWithItsFollowers) {
    ASSERT_TRUE(engine().LoadSceneNow(arena::kStartScene));
    scene->Step();
    const eng::Text* name = engine().FindByName("HeroName")->GetComponent<eng::Text>();
    EXPECT_EQ(name->text, "STICKMAN");
    engine().FindByName("NextCharacter")->GetComponent<eng::Button>()->Press();
    // No frame is stepped after Press, so the label has to change within the press itself.
    EXPECT_EQ(name->text, "SQUAD");
    EXPECT_EQ(PreferenceStore::Shared().GetString(CharacterRoster::kChoiceKey), "SQUAD");

    ASSERT_TRUE(engine().LoadSceneNow(arena::kArenaScene));
    scene->Step(2);
    const LevelingCharacter* loadout = engine().FindFirst<LevelingCharacter>();
    ASSERT_NE(loadout, nullptr);
    EXPECT_EQ(loadout->StartingWeapon, "Blades");
    ASSERT_EQ(PlayerCharController::PlayerCharacters.size(), 2u);
    scene->StepSeconds(1);
    // Two members: one ahead of the leader, one behind.
    const eng::Transform& leader = engine().FindFirst<PlayerController>()->transform();
    for (int i = 0; i < 2; ++i) {
        const eng::Vec3 off =
            PlayerCharController::PlayerCharacters[static_cast<size_t>(i)]->transform().position() -
            leader.position();
        // The dot product keeps only the offset along the leader's facing and ignores any sideways
        // drift. Member 0 passes from 0.3 to 0.7 ahead, member 1 from 0.3 to 0.7 behind.
        EXPECT_NEAR(eng::Vec3::Dot(off, leader.forward()), i == 0 ? 0.5f : -0.5f, 0.2f);
    }
}

// Nothing is stored here, so the result rests on the fallback to the first character and on no
// choice carrying over from the test above.
TEST_F(CharacterChoice, TheFirstCharacterPlaysAloneWithThePistol) {
    ASSERT_TRUE(engine().LoadSceneNow(arena::kArenaScene));
    scene->Step(2);
    EXPECT_EQ(engine().FindFirst<LevelingCharacter>()->StartingWeapon, "Pistol");
    EXPECT_TRUE(PlayerCharController::PlayerCharacters.empty());
}

}  // namespace
