#include "engine/anim/Dismemberment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// A body with an arm (upper arm - hand) and a leg, the arm and the leg as fragments.
struct Body {
    test::TestScene scene{0.02f};
    SceneObject& root = scene.Create("Body");
    SceneObject& arm = scene.Create("UpperArm", &root);
    SceneObject& hand = scene.Create("Hand", &arm);
    SceneObject& leg = scene.Create("Leg", &root);
    Dismemberment& d = root.AddComponent<Dismemberment>();
    std::vector<std::string> completed;

    Body() {
        d.fragments = {{"Arm", &arm.transform()}, {"Leg", &leg.transform()}};
        d.cutDuration = 0.1f;
        d.OnCutCompleted.Add([this](const std::string& name) { completed.push_back(name); });
        scene.Step();
    }
};

TEST(Dismemberment, CutHidesTheBoneSubtreeAndReportsOnceAfterTheDelay) {
    Body b;
    EXPECT_TRUE(b.d.Cut("Arm"));
    EXPECT_EQ(b.arm.transform().lossyScale(), Vec3::zero());
    EXPECT_EQ(b.hand.transform().lossyScale(), Vec3::zero());
    EXPECT_EQ(b.leg.transform().lossyScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(b.d.IsCut("Arm"));

    b.scene.Step(4);  // 0.08 s
    EXPECT_TRUE(b.completed.empty());
    b.scene.Step(2);
    EXPECT_EQ(b.completed, std::vector<std::string>{"Arm"});

    // A second cut of the same fragment, and a cut of no fragment, do nothing.
    EXPECT_FALSE(b.d.Cut("Arm"));
    EXPECT_FALSE(b.d.Cut("Tail"));
    b.scene.Step(20);
    EXPECT_EQ(b.completed, std::vector<std::string>{"Arm"});
    EXPECT_EQ(b.d.pendingCuts(), 0);
}

TEST(Dismemberment, CutsReportInTheirOrderAndWaitWhilePaused) {
    Body b;
    b.d.Cut("Leg");
    b.d.Cut("Arm");
    b.scene.engine().time().timeScale = 0;
    b.scene.Step(20);
    EXPECT_TRUE(b.completed.empty());
    b.scene.engine().time().timeScale = 1;
    b.scene.Step(6);
    EXPECT_EQ(b.completed, (std::vector<std::string>{"Leg", "Arm"}));
}

TEST(Dismemberment, ACopyKeepsTheFragmentsButNotTheCutsOrListeners) {
    Body b;
    b.d.Cut("Arm");
    Dismemberment copy(b.d);
    EXPECT_EQ(copy.fragments.size(), 2u);
    EXPECT_FALSE(copy.IsCut("Arm"));
    EXPECT_TRUE(copy.OnCutCompleted.empty());
    EXPECT_NE(TypeRegistry::Global().Find("Dismemberment"), nullptr);
}

}  // namespace
}  // namespace eng
