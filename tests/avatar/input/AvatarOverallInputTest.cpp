/*
 * Pins down the rules other input code relies on: events fire on changes of a value, and the name
 * map is built from the Inputs list once and then kept. The map points at the same records as the
 * list, so a write through either is seen by both, while entries added after the first inputs()
 * call are not.
 */
#include "avatar/input/AvatarOverallInput.h"

#include <gtest/gtest.h>

#include "tests/avatar/input/InputRig.h"

namespace avatar_test {
namespace {

TEST(AvatarOverallInput, PressAndReleaseFireOnlyOnChanges) {
    VI in;
    int presses = 0, releases = 0;
    in.OnPress.Add([&] { ++presses; });
    in.OnRelease.Add([&] { ++releases; });
    // The first true and the last one are presses, and the first false is the release; the repeats
    // in between fire nothing.
    for (bool v : {true, true, false, false, true}) in.setIsPressed(v);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(in.isPressed());
}

TEST(AvatarOverallInput, PlayerEventsRunBeforeTheValueIsStoredAndOnlyOnChanges) {
    InputRig rig;
    auto& a = rig.Avatar("Hero", {});
    std::string calls;
    // The listener reads HasPlayer() during the event and still gets the old value, hence
    // "enter(false)". Code that reacts to entering must not rely on that flag yet.
    a.OnPlayerEnter.Add([&] { calls += a.HasPlayer() ? "enter(true) " : "enter(false) "; });
    a.OnPlayerExit.Add([&] { calls += "exit "; });
    // An avatar starts without a player, so this is no change and fires no exit.
    a.setHasPlayer(false);
    a.setHasPlayer(true);
    a.setHasPlayer(true);
    a.setHasPlayer(false);
    EXPECT_EQ(calls, "enter(false) exit ");
}

TEST(AvatarOverallInput, TheMapIsASnapshotOfSharedRecords) {
    InputRig rig;
    auto& a = rig.Avatar("Hero", {{"Move", InputType::Direction}, {"Jump", InputType::Button}});
    VI* first = a.inputs().Find("Move");
    ASSERT_NE(first, nullptr);
    first->Direction = {0.5f, 0};
    EXPECT_EQ(a.inputs().Find("Move"), first);
    EXPECT_FLOAT_EQ(a.Inputs[0].value->Direction.x, 0.5f);  // the record itself, not a copy

    AvatarOverallInput::InputEntry late;
    late.key = "Fire";
    a.Inputs.push_back(late);
    EXPECT_EQ(a.inputs().Find("Fire"), nullptr);
    EXPECT_EQ(a.inputs().size(), 2u);
}

TEST(AvatarOverallInput, ARepeatedNameKeepsTheFirstEntryAndTheRestOfTheMap) {
    InputRig rig;
    auto& a = rig.Avatar(
        "Hero", {{"Move", InputType::Direction}, {"Move", InputType::Button}, {"Jump", InputType::Button}});
    // Added before the first inputs() call, so it is part of the build. Of four entries two
    // remain, and each one dropped leaves a warning, in list order.
    a.Inputs.push_back({"Empty", nullptr});
    const auto& map = a.inputs();
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.Find("Move")->Type, InputType::Direction);
    EXPECT_NE(map.Find("Jump"), nullptr);
    EXPECT_EQ(rig.scene.log().lines(eng::LogLevel::Warning),
              (std::vector<std::string>{
                  "AvatarOverallInput on 'Hero': input 'Move' is defined twice; the first one is used",
                  "AvatarOverallInput on 'Hero': input 'Empty' has no record and is left out"}));
}

TEST(AvatarOverallInput, ACopyOfTheAvatarHasRecordsOfItsOwn) {
    InputRig rig;
    auto& a = rig.Avatar("Hero", {{"Jump", InputType::Button}});
    eng::SceneObject* copy = rig.scene.engine().Instantiate(a.object());
    auto* b = copy->GetComponent<AvatarOverallInput>();
    ASSERT_NE(b, nullptr);
    // If the copy shared its records with the source, this press would show up on the original
    // too.
    b->inputs().Find("Jump")->setIsPressed(true);
    EXPECT_FALSE(a.inputs().Find("Jump")->isPressed());
}

}  // namespace
}  // namespace avatar_test
