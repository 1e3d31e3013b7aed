// The crowd scenes' controls and counters: the speed slider, the agent counter, the enemies overlay
// (one survives scene loads), and the menu reached from the selection screen with its three scenes.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/crowdtest/AI_SpeedChanger.h"
#include "game/crowdtest/EnemyCounterTMP.h"
#include "game/crowdtest/SimplestAI.h"
#include "game/crowdtest/Spawner.h"
#include "game/crowdtest/UI_Test.h"
#include "game/enemies/EnemyController.h"
#include "tests/support/GameScenes.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Text;

struct CrowdUi : ::testing::Test {
    eng::test::TestScene scene{0.05f};
    // These statics outlive a test: the slider test ends with a shared speed of 16 switched on.
    void SetUp() override {
        eng::Time::setTimeScale(1);
        SimplestAI::GlobalSpeed = 0;
        SimplestAI::UseGlobalSpeed = false;
    }
    Text& Label(const char* name) { return scene.Create(name).AddComponent<Text>(); }
};

TEST_F(CrowdUi, TheSliderShowsTheSharedSpeedThenSetsItFrom1To16ForEveryAgent) {
    SimplestAI::GlobalSpeed = 4;  // left from an earlier scene, not yet in effect
    auto& slider = scene.Create("Slider").AddComponent<eng::Slider>();
    Text& label = Label("Speed");
    auto& changer = scene.Spawn<AI_SpeedChanger>("Changer");
    changer.Sldr = &slider;
    changer.SpeedTxt = &label;
    scene.Step();
    // The slider's 0 to 1 maps to speeds 1 to 16, so speed 4 sits at (4 - 1) / 15 = 0.2.
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    EXPECT_EQ(label.text, "4");
    // Placing the slider at the stored speed must not count as a change, or opening the scene
    // would already override the agents' own speeds.
    EXPECT_FALSE(SimplestAI::UseGlobalSpeed);

    struct Case {
        float value;
        float speed;
        const char* text;
    };
    // The speed is 1 + 15 * value, so 0.5 gives 8.5. Each value differs from the one before it,
    // starting from 0.2, so every call is a real change.
    for (const Case& c : {Case{0.5f, 8.5f, "8.5"}, Case{0, 1, "1"}, Case{1, 16, "16"}}) {
        slider.setValue(c.value);  // the slider's own change event reaches the changer
        EXPECT_FLOAT_EQ(SimplestAI::GlobalSpeed, c.speed);
        EXPECT_TRUE(SimplestAI::UseGlobalSpeed);
        EXPECT_EQ(label.text, c.text);
    }
}

TEST_F(CrowdUi, TheAgentCounterCountsActiveAgentsOnceASecond) {
    Text& label = Label("Counter");
    auto& counter = scene.Spawn<EnemyCounterTMP>("Counter");
    counter.CounterText = &label;
    scene.Spawn<SimplestAI>("A");
    SimplestAI& b = scene.Spawn<SimplestAI>("B");
    scene.Spawn<SimplestAI>("Off").setEnabled(false);
    scene.Step();
    EXPECT_EQ(label.text, "2");  // the first frame counts
    b.setEnabled(false);
    // Still within a second of the first count, so the label keeps the old number although B is
    // already off. The next second brings the recount, which finds only A.
    scene.Step(5);  // 0.25 s
    EXPECT_EQ(label.text, "2");
    scene.StepSeconds(1);
    EXPECT_EQ(label.text, "1");
}

TEST_F(CrowdUi, TheEnemiesOverlayCountsGameEnemiesAndOnlyOneSurvivesLoads) {
    Text& label = Label("Overlay");
    auto& overlay = label.object().AddComponent<UI_Test>();
    overlay.enemiesCounterTMP = &label;
    // Checked before any step: the overlay claims the survivor slot and sets the frame rate as
    // soon as it is added.
    EXPECT_EQ(UI_Test::Survivor.get(), &overlay);
    EXPECT_EQ(eng::Time::targetFrameRate(), 60);
    // The overlay shows the size of this list, so three null entries are enough to stand for
    // enemies.
    EnemyController::enemies.assign(3, nullptr);
    scene.Step();
    // The list is static, so the null entries are removed right after the step that reads them,
    // before any check.
    EnemyController::enemies.clear();
    EXPECT_EQ(label.text, "Enemies : 3");

    // Held by handle because the newcomer is expected to be destroyed within the next step.
    eng::Handle<UI_Test> second = &scene.Create("Again").AddComponent<UI_Test>();
    scene.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(UI_Test::Survivor.get(), &overlay);
    // The overlay's 60 is a global setting, so it is put back for later tests.
    eng::Time::setTargetFrameRate(-1);
}

struct CrowdScenes : ::testing::Test {
    // Must stay declared before the scene pointer, which is initialised from it and does not own
    // the scene.
    eng::test::GameScenes game{"crowd"};
    eng::test::TestScene* scene = game.scene.get();

    // Runs even when a failed assertion ends the test early, so the overlay's frame rate does not
    // leak.
    void TearDown() override { eng::Time::setTargetFrameRate(-1); }
    eng::Engine& engine() { return game.engine(); }
    void Press(const char* name) {
        eng::SceneObject* o = engine().FindByName(name);
        // A failed assertion returns from this helper only. The test itself goes on and stops at
        // the ReachScene check that follows.
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<eng::Button>()->Press();
    }
    // Steps until the named scene is active and gives up after 600 steps, so a button that opens
    // nothing fails the test instead of hanging it.
    bool ReachScene(const char* name) {
        return scene->StepUntil([&] { return engine().activeScene().name() == name; }, 600);
    }
};

TEST_F(CrowdScenes, TheSelectionScreenOpensTheMenuWhoseButtonsOpenEachCrowdSceneAndBack) {
    ASSERT_TRUE(game.registered);
    ASSERT_TRUE(engine().LoadSceneNow(arena::kStartScene));
    scene->Step();
    Press("CrowdTests");
    ASSERT_TRUE(ReachScene("CrowdTests"));
    scene->Step();
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"ThreeRB", "3d_rb"}, Case{"TwoRB", "2d_rb"}, Case{"ThreeNMA", "3d_NMA"}}) {
        SCOPED_TRACE(c.scene);
        Press(c.button);
        ASSERT_TRUE(ReachScene(c.scene));
        // The crowd and the counter's label are filled in by stepping, so frames must run before
        // they are read.
        scene->Step(2);
        EXPECT_EQ(EnemyCounterTMP::ActiveAgents(), 2000);
        EXPECT_EQ(engine().FindByName("Agents")->GetComponent<Text>()->text, "2000");
        EXPECT_NE(engine().FindByName("Speed")->GetComponent<eng::Slider>(), nullptr);
        // the overlay came along from the menu
        ASSERT_TRUE(UI_Test::Survivor);
        // The overlay counts EnemyController's list, not crowd agents, so it stays at 0 beside
        // 2000 of them.
        EXPECT_EQ(UI_Test::Survivor->enemiesCounterTMP->text, "Enemies : 0");
        // The next case's button is in the menu, so each round has to end there.
        Press("Back");
        ASSERT_TRUE(ReachScene("CrowdTests"));
        scene->Step();
    }
    EXPECT_EQ(engine().FindAll<UI_Test>().size(), 1u);  // the menu again: still one overlay
    Press("Back");
    EXPECT_TRUE(ReachScene(arena::kSelectScene));
}

}  // namespace
