// Transforms, hierarchy queries, component lookups and global finds.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

struct Weapon : Component {};
struct Shooter : Weapon {};
// Not derived from Component, so a lookup by this type has to go by the actual class of the
// component found.
struct IControlled {
    virtual ~IControlled() = default;
};
struct Car : Component, IControlled {};

TEST(HierarchyTest, WorldPoseComposesDownTheChainAndSettersKeepIt) {
    test::TestScene scene;
    SceneObject& body = scene.Create("Body");
    SceneObject& arm = scene.Create("Arm", &body);
    SceneObject& hand = scene.Create("Hand", &arm);
    body.transform().setPosition({10, 0, 0});
    body.transform().setRotation(Quat::AngleAxis(90, Vec3::up()));  // +z turns toward +x
    body.transform().setLocalScale({2, 2, 2});
    arm.transform().setLocalPosition({0, 0, 1});
    hand.transform().setLocalPosition({0, 1, 0});

    // The arm's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the body
    // to (12, 0, 0). The hand adds its (0, 1, 0) scaled by 2, which gives (12, 2, 0).
    ExpectNear(arm.transform().position(), {12, 0, 0});
    ExpectNear(hand.transform().position(), {12, 2, 0});
    ExpectNear(hand.transform().forward(), {1, 0, 0});
    ExpectNear(hand.transform().lossyScale(), {2, 2, 2});
    // The same steps backwards: (12, 2, 0) less the body's position is (2, 2, 0), turned back (0,
    // 2, 2), and divided by the scale (0, 1, 1).
    ExpectNear(body.transform().InverseTransformPoint({12, 2, 0}), {0, 1, 1});

    hand.transform().setPosition({0, 0, 0});
    ExpectNear(hand.transform().position(), {0, 0, 0});
    // The body moves one world unit, not two, as its scale does not stretch the offset. The hand,
    // just placed at the world origin, is carried along to (1, 0, 0).
    body.transform().Translate({0, 0, 1});  // own axes: +z of the body is world +x
    ExpectNear(body.transform().position(), {11, 0, 0});
    ExpectNear(hand.transform().position(), {1, 0, 0});

    // Re-parenting keeps the world pose unless asked otherwise.
    hand.transform().SetParent(nullptr);
    ExpectNear(hand.transform().position(), {1, 0, 0});
    ExpectNear(hand.transform().lossyScale(), {2, 2, 2});
    // With false the local pose is kept instead. Detaching gave the hand a local scale of 2, and
    // that stays 2 under the arm although the body scales by 2 as well; keeping the world scale
    // would have made it 1.
    hand.transform().SetParent(&arm.transform(), false);
    ExpectNear(hand.transform().localScale(), {2, 2, 2});

    SceneObject& spike = scene.Create("Spike");
    spike.transform().setPosition({1, 0, 0});
    // A quarter turn about up takes +z to +x, and therefore +x to -z.
    spike.transform().RotateAround({0, 0, 0}, Vec3::up(), 90);
    ExpectNear(spike.transform().position(), {0, 0, -1});
}

TEST(HierarchyTest, PathsSiblingOrderAndListings) {
    test::TestScene scene;
    SceneObject& root = scene.Create("Root");
    SceneObject& a = scene.Create("A", &root);
    SceneObject& b = scene.Create("B", &root);
    SceneObject& a1 = scene.Create("A1", &a);
    b.SetActive(false);
    EXPECT_EQ(root.transform().Find("A/A1"), &a1.transform());
    EXPECT_EQ(root.transform().Find("A/Nope"), nullptr);
    // Engine paths begin with the name of a root object, with or without a leading slash, while
    // Transform::Find starts among the children of the transform it is called on.
    EXPECT_EQ(scene.engine().FindByPath("/Root/A/A1"), &a1);
    EXPECT_EQ(scene.engine().FindByPath("Root/B"), &b);  // paths reach inactive objects
    EXPECT_EQ(scene.engine().FindByName("B"), nullptr);
    EXPECT_EQ(scene.engine().FindByName("B", true), &b);

    b.transform().SetSiblingIndex(0);
    EXPECT_EQ(root.transform().child(0), &b.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 1);

    std::vector<Transform*> all, active;
    // The listing includes the transform it starts from: Root, B, A and A1 make four. The
    // active-only one drops B and keeps three. B comes before A because of the move to index 0
    // above.
    root.transform().GetHierarchy(all);
    root.transform().GetHierarchy(active, true);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(active.size(), 3u);
    EXPECT_EQ(all[1], &b.transform());  // depth-first, in sibling order
    EXPECT_EQ(a1.transform().depth(), 2);
    EXPECT_EQ(&a1.transform().root(), &root.transform());
}

TEST(HierarchyTest, ComponentLookupsFollowTheHierarchyAndSkipInactiveObjects) {
    test::TestScene scene;
    SceneObject& root = scene.Create("Root");
    SceneObject& mid = scene.Create("Mid", &root);
    SceneObject& leaf = scene.Create("Leaf", &mid);
    Weapon& outer = root.AddComponent<Weapon>();
    Shooter& inner = mid.AddComponent<Shooter>();
    Car& car = leaf.AddComponent<Car>();

    // The root carries a plain Weapon, and a base class does not answer to a lookup for a derived
    // one.
    EXPECT_EQ(root.GetComponent<Shooter>(), nullptr);
    EXPECT_EQ(mid.GetComponent<Weapon>(), &inner);      // derived classes count
    EXPECT_EQ(leaf.GetComponent<IControlled>(), &car);  // and interfaces
    // Going up from Leaf, the nearest match is the Shooter on Mid; the outermost lookup passes it
    // and takes the Weapon on Root.
    EXPECT_EQ(leaf.GetComponentInParent<Weapon>(), &inner);
    EXPECT_EQ(leaf.GetOutermostComponentInParent<Weapon>(), &outer);
    EXPECT_EQ(root.GetComponentInChildren<Car>(), &car);
    EXPECT_EQ(root.GetComponentsInChildren<Weapon>().size(), 2u);

    // Leaf's own flag is untouched, but its parent is now inactive, so the Car drops out of
    // lookups that do not ask for inactive objects. Of the two weapons, only the one on Root
    // remains.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Car>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Car>(true), &car);
    EXPECT_EQ(root.GetComponentsInChildren<Weapon>().size(), 1u);
    EXPECT_EQ(scene.engine().FindAll<Weapon>().size(), 1u);
    EXPECT_EQ(scene.engine().FindAll<Weapon>(true).size(), 2u);
    EXPECT_EQ(scene.engine().FindFirst<Car>(), nullptr);
}

TEST(HierarchyTest, TagsLayersAndFindOrder) {
    test::TestScene scene;
    SceneObject& first = scene.Create("First");
    SceneObject& second = scene.Create("Second");
    scene.Create("Child", &first).setTag("Enemy");
    second.setTag("Enemy");
    EXPECT_EQ(scene.engine().FindWithTag("Enemy")->name(), "Child");  // roots in order, each depth-first
    EXPECT_EQ(scene.engine().FindAllWithTag("Enemy").size(), 2u);
    second.setLayer(8);
    // Refused with a log line, so the layer stays at the 8 set just before.
    second.setLayer(32);
    EXPECT_EQ(second.layer(), 8);
    EXPECT_TRUE(scene.log().Has("Layer 32 of 'Second' is outside 0-31"));
    EXPECT_TRUE(LayerMask::Of(8).Contains(second.layer()));
}

}  // namespace
}  // namespace eng
