/*
 * Runs small 2D scenes and checks which contact events arrive, in what order and with what data. A
 * recorder component on the objects under test turns enter and exit callbacks into one string,
 * which the tests both wait on and compare whole. Each recorder is attached before the first step,
 * so the first contact is not missed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

class Log2D : public Component {
public:
    std::string calls;
    // Written on enter only, so it keeps the data of the first touch after the bodies part.
    Collision2D last;

protected:
    void OnCollisionEnter2D(const Collision2D& c) override {
        last = c;
        calls += "Enter:" + c.object->name() + " ";
    }
    void OnCollisionExit2D(const Collision2D& c) override { calls += "Exit:" + c.object->name() + " "; }
};

TEST(Physics2D, ContactEnterAndExitReachBothSidesAndVelocityMovesTheTransform) {
    test::TestScene scene;
    SceneObject& wall = scene.Create("Wall");
    wall.transform().setPosition({5, 0, 3});
    wall.AddComponent<BoxCollider2D>(Vec2{1, 4});
    auto& wallLog = wall.AddComponent<Log2D>();
    SceneObject& shot = scene.Create("Shot");
    shot.transform().setPosition({0, 0, 3});
    shot.AddComponent<CircleCollider2D>(0.25f).bounciness = 1.0f;  // bounces back off the wall
    auto& body = shot.AddComponent<RigidBody2D>();
    body.setGravityScale(0.0f);
    body.setVelocity({10, 0});
    auto& shotLog = shot.AddComponent<Log2D>();

    scene.Step(5);  // 0.1 s at 10 u/s
    EXPECT_NEAR(shot.transform().position().x, 1.0f, 1e-3f);
    EXPECT_EQ(shot.transform().position().z, 3.0f);  // the plane's depth is left alone
    ASSERT_TRUE(scene.StepUntil([&] { return !shotLog.calls.empty(); }, 50));
    EXPECT_EQ(shotLog.calls, "Enter:Wall ");
    EXPECT_EQ(wallLog.calls, "Enter:Shot ");
    EXPECT_LT(shotLog.last.contacts[0].normal.x, -0.9f);  // from the wall toward the shot
    // The sign shows whose view this is: the wall rests and the shot arrives at +10, so the wall
    // sees a positive x. A value taken after the bounce would be negative.
    EXPECT_GT(wallLog.last.relativeVelocity.x, 5.0f);
    EXPECT_EQ(wallLog.last.rigidBody, &body);
    // "Enter:Wall " is 11 characters, so passing 12 means a second entry has been added.
    ASSERT_TRUE(scene.StepUntil([&] { return shotLog.calls.size() > 12; }, 50));
    EXPECT_EQ(shotLog.calls, "Enter:Wall Exit:Wall ");
}

TEST(Physics2D, DestroyingATouchingColliderGivesNoExit) {
    test::TestScene scene;
    SceneObject& floor = scene.Create("Floor");
    floor.AddComponent<BoxCollider2D>(Vec2{10, 1});
    SceneObject& box = scene.Create("Box");
    box.transform().setPosition({0, 1, 0});
    box.AddComponent<BoxCollider2D>();
    box.AddComponent<RigidBody2D>();
    auto& log = box.AddComponent<Log2D>();
    ASSERT_TRUE(scene.StepUntil([&] { return !log.calls.empty(); }, 100));
    Destroy(floor);
    // The box started at y = 1, so ending below 0 proves that it fell through the floor's old
    // place and that the contact really ended without an exit.
    scene.Step(30);
    EXPECT_EQ(log.calls, "Enter:Floor ");
    EXPECT_LT(box.transform().position().y, 0.0f);
}

}  // namespace
}  // namespace eng
