#include "engine/anim/Dismemberment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Stickman.h"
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

// Without a skinned mesh the cut only reports: once, after the delay; cuts of the same fragment, of no
// fragment, or of a fragment below a cut one do nothing.
TEST(Dismemberment, CutReportsOnceAfterTheDelay) {
    Body b;
    b.d.fragments.push_back({"Hand", &b.hand.transform()});
    EXPECT_TRUE(b.d.Cut("Arm"));
    EXPECT_TRUE(b.d.IsCut("Arm"));

    b.scene.Step(4);  // 0.08 s
    EXPECT_TRUE(b.completed.empty());
    b.scene.Step(2);
    EXPECT_EQ(b.completed, std::vector<std::string>{"Arm"});

    EXPECT_FALSE(b.d.Cut("Arm"));
    EXPECT_FALSE(b.d.Cut("Tail"));
    EXPECT_FALSE(b.d.Cut("Hand"));  // it went with the arm
    b.scene.Step(20);
    EXPECT_EQ(b.completed, std::vector<std::string>{"Arm"});
    EXPECT_EQ(b.d.pendingCuts(), 0);
}

// A stickman sharing its mesh with a template: the cut takes the lower arm's triangles (and the
// hand's, below it) into a mesh of the limb's own, on the bone moved to the scene root with a rigid
// body; the body keeps the rest, and the template mesh stays whole.
struct Stick {
    test::TestScene scene{0.02f};
    std::shared_ptr<Mesh> shared = Stickman::CreateMesh();
    SceneObject& root = Stickman::Build(scene.engine(), nullptr, nullptr, shared);
    SkinnedMeshRenderer& body = *root.GetComponent<SkinnedMeshRenderer>();
    Dismemberment& d = root.AddComponent<Dismemberment>();
    Transform& lowerArm = *root.transform().Find("Hips/Spine/Chest/UpperArm.L/LowerArm.L");
    std::vector<std::string> completed;

    Stick() {
        d.fragments = {{"LowerArm.L", &lowerArm}};
        d.cutDuration = 0;
        d.OnCutCompleted.Add([this](const std::string& name) { completed.push_back(name); });
        scene.Step();
    }
    // Frames until the cut reports, giving the background thread real time (it may start slowly on
    // a busy machine).
    void StepUntilCompleted() {
        for (int i = 0; i < 5000 && completed.empty(); ++i) {
            scene.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST(Dismemberment, CutSplitsTheSkinnedMeshOntoTheSeveredBone) {
    Stick s;
    const int sharedIndices = s.shared->indexCount();
    const Vec3 armAt = s.lowerArm.position();
    ASSERT_TRUE(s.d.Cut("LowerArm.L"));
    s.StepUntilCompleted();
    EXPECT_EQ(s.completed, std::vector<std::string>{"LowerArm.L"});

    EXPECT_EQ(s.shared->indexCount(), sharedIndices);
    ASSERT_NE(s.body.sharedMesh, s.shared);
    EXPECT_EQ(s.lowerArm.parent(), nullptr);
    EXPECT_LT((s.lowerArm.position() - armAt).magnitude(), 0.5f);
    EXPECT_NE(s.lowerArm.object().GetComponent<RigidBody>(), nullptr);
    auto* limb = s.lowerArm.object().GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(limb, nullptr);
    ASSERT_NE(limb->sharedMesh, nullptr);

    const std::vector<uint16_t> cutTris = limb->sharedMesh->GetTriangles(0);
    ASSERT_FALSE(cutTris.empty());
    EXPECT_EQ(static_cast<int>(cutTris.size()) + s.body.sharedMesh->indexCount(), sharedIndices);
    const int lower = Stickman::BoneIndex("LowerArm.L"), hand = Stickman::BoneIndex("Hand.L");
    for (uint16_t v : cutTris) {
        const int b = limb->sharedMesh->boneWeights()[v].boneIndex[0];
        EXPECT_TRUE(b == lower || b == hand) << "vertex " << v << " on bone " << b;
    }
    EXPECT_TRUE(s.scene.log().lines().empty());
}

// The body is destroyed while its split waits on the worker: nothing reports and nothing breaks.
TEST(Dismemberment, ABodyDestroyedDuringTheSplitReportsNothing) {
    Stick s;
    ASSERT_TRUE(s.d.Cut("LowerArm.L"));
    s.scene.engine().Destroy(s.root);
    s.scene.Step(5);
    EXPECT_TRUE(s.completed.empty());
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
