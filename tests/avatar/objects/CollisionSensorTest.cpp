// The collision sensors: physical contact, trigger volume, casts and particle hits, as enter and exit
// calls with their records.
#include <gtest/gtest.h>

#include "avatar/objects/ObjectColliderPhysics.h"
#include "avatar/objects/ObjectParticlePhysics.h"
#include "avatar/objects/ObjectRaycastPhysics.h"
#include "avatar/objects/ObjectTriggerPhysics.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentEvents.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

using avatar_test::CallRecorder;
using eng::Vec3;

// Sensors in these tests report to one recorder, which appends a call such as "Touch(A) " to a
// string. Comparing the whole string checks which calls came, how many and in what order. Objects
// from Box() have no body, so they stay where they are put unless a test adds one.
class CollisionSensorTest : public ::testing::Test {
protected:
    void SetUp() override { avatar_test::RegisterTypes(); }

    // Wires a sensor's enter and exit to the recorder.
    void Listen(ObjectCollisionPhysics& sensor) {
        avatar_test::Wire(sensor.OnCollisionEnterEvent, rec, "Touch");
        avatar_test::Wire(sensor.OnCollisionExitEvent, rec, "Leave");
    }
    eng::SceneObject& Box(const char* name, const Vec3& at, const Vec3& size = {1, 1, 1}) {
        eng::SceneObject& o = scene.Create(name);
        o.transform().setPosition(at);
        o.AddComponent<eng::BoxCollider>(size);
        return o;
    }

    eng::test::TestScene scene;
    CallRecorder& rec = scene.Spawn<CallRecorder>("Listener");
};

TEST_F(CollisionSensorTest, ContactSensorTracksTouchesAndLetsVanishedCollidersLeave) {
    eng::SceneObject& floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& sensor = floor.AddComponent<ObjectColliderPhysics>();
    Listen(sensor);
    auto makeBall = [&](const char* name, float x) -> eng::SceneObject& {
        eng::SceneObject& o = scene.Create(name);
        // With a radius of 0.5 the ball starts 0.1 above the floor and lands after about 0.14 s,
        // well inside the half second simulated.
        o.transform().setPosition({x, 0.6f, 0});
        o.AddComponent<eng::SphereCollider>(0.5f);
        o.AddComponent<eng::RigidBody>();
        return o;
    };
    eng::SceneObject& a = makeBall("A", -3);
    eng::SceneObject& b = makeBall("B", 3);
    scene.StepSeconds(0.5f);
    EXPECT_EQ(rec.calls, "Touch(A) Touch(B) ");
    ASSERT_EQ(sensor.Collisions.size(), 2u);
    // A reference into the sensor's list; read it before the ball leaves and its record is
    // dropped.
    const CollisionData& ra = *sensor.Collisions[0];
    EXPECT_NEAR(ra.Point.y, 0.0f, 0.05f);
    EXPECT_NEAR(ra.Normal.y, -1.0f, 1e-3f);  // from the ball toward the floor
    // Distance runs from the sensor object's position, the floor's centre half a unit below its
    // surface, so for a ball 3 units to the side it is about 3.04 and not 0.
    EXPECT_NEAR(ra.Distance, Vec3::Distance(floor.transform().position(), ra.Point), 1e-4f);

    // The world sends no end for a collider switched off or destroyed while touching.
    rec.calls.clear();
    // The sensor has to notice by itself that a tracked collider is no longer there, and still
    // call exit.
    a.GetComponent<eng::SphereCollider>()->setEnabled(false);
    scene.Step(2);
    EXPECT_EQ(rec.calls, "Leave(A) ");
    scene.engine().Destroy(b);
    scene.Step(2);
    EXPECT_EQ(rec.calls, "Leave(A) Leave(B) ");  // in the step before it goes
    EXPECT_FALSE(sensor.IsColliding());
}

TEST_F(CollisionSensorTest, TriggerSensorReportsLeavingOfSwitchedOffAndDestroyedColliders) {
    eng::SceneObject& zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone.GetComponent<eng::BoxCollider>()->setTrigger(true);
    auto& sensor = zone.AddComponent<ObjectTriggerPhysics>();
    Listen(sensor);
    eng::SceneObject& visitor = Box("Visitor", {1, 0, 0});
    // Kinematic, so the visitor does not fall out of the zone while the test runs.
    visitor.AddComponent<eng::RigidBody>().setKinematic(true);
    scene.Step(2);
    EXPECT_EQ(rec.calls, "Touch(Visitor) ");
    ASSERT_EQ(sensor.Collisions.size(), 1u);
    // Without a ray: the nearest point of the visitor, and the sensor's backward direction.
    EXPECT_NEAR(sensor.Collisions[0]->Point.x, 0.5f, 1e-3f);
    EXPECT_NEAR(sensor.Collisions[0]->Distance, 0.5f, 1e-3f);
    EXPECT_EQ(sensor.Collisions[0]->Normal, Vec3(0, 0, -1));

    // A second enter for the same collider keeps one record and calls nobody.
    eng::ComponentEvents::TriggerEnter(zone, *visitor.GetComponent<eng::BoxCollider>());
    EXPECT_EQ(sensor.Collisions.size(), 1u);
    EXPECT_EQ(rec.calls, "Touch(Visitor) ");

    visitor.GetComponent<eng::BoxCollider>()->setEnabled(false);
    scene.Step(2);
    EXPECT_EQ(rec.calls, "Touch(Visitor) Leave(Visitor) ");
    // Switching on again must count as a new touch, which works only if the earlier exit removed
    // the record. Destroying the visitor then has to give the second exit.
    visitor.GetComponent<eng::BoxCollider>()->setEnabled(true);
    scene.Step(2);
    scene.engine().Destroy(visitor);
    scene.Step(3);
    EXPECT_EQ(rec.calls, "Touch(Visitor) Leave(Visitor) Touch(Visitor) Leave(Visitor) ");
    EXPECT_FALSE(sensor.IsColliding());
}

TEST_F(CollisionSensorTest, CastSensorChangingTargetExitsTheOldBeforeEnteringTheNew) {
    // A is 1 deep and centred at z = 5, so a ray from the origin meets its near face at 4.5. B
    // waits to the side, in view after a quarter turn.
    Box("A", {0, 0, 5});
    Box("B", {5, 0, 0});
    eng::SceneObject& eye = scene.Create("Eye");
    eng::SceneObject& marker = scene.Create("Marker");
    auto& sensor = eye.AddComponent<ObjectRaycastPhysics>();
    sensor.HitShot = &marker;
    sensor.DirectionMode = HitDirectionMode::AlongsideNormal;
    Listen(sensor);
    scene.Step(2);
    EXPECT_EQ(rec.calls, "Touch(A) ");
    EXPECT_NEAR(sensor.Distance(), 4.5f, 1e-3f);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_NEAR(marker.transform().position().z, 4.5f, 1e-3f);
    EXPECT_NEAR(marker.transform().forward().z, -1.0f, 1e-3f);  // along the hit normal

    eye.transform().setRotation(eng::Quat::Euler(0, 90, 0));  // now facing B
    // One step covers both the loss of A and the find of B, and the exit must come first so that
    // listeners are done with the old target.
    scene.Step();
    EXPECT_EQ(rec.calls, "Touch(A) Leave(A) Touch(B) ");
    eye.transform().setRotation(eng::Quat::Euler(0, 180, 0));  // nothing there
    scene.Step();
    EXPECT_EQ(rec.calls, "Touch(A) Leave(A) Touch(B) Leave(B) ");
    EXPECT_FALSE(marker.activeSelf());
    // With nothing hit, the distance reads as the full range and the marker is hidden.
    EXPECT_FLOAT_EQ(sensor.Distance(), sensor.MaxDistance);
}

TEST_F(CollisionSensorTest, CastSensorTrackingMovementHitsOnlyWhileMovingAndExitsWhenDisabled) {
    Box("Wall", {0, 0, 2}, {4, 4, 0.5f});
    eng::SceneObject& blade = scene.Create("Blade");
    auto& sensor = blade.AddComponent<ObjectRaycastPhysics>();
    // In this mode the cast covers the path moved since the last step. From z = 0 to 3 it crosses
    // the wall, which fills 1.75 to 2.25, though the blade is outside the wall at both ends.
    sensor.Mode = CastMode::TrackDeltaPosition;
    sensor.Thickness = 0.1f;
    Listen(sensor);
    scene.Step();
    EXPECT_EQ(rec.calls, "");
    blade.transform().setPosition({0, 0, 3});  // swept through the wall since the last step
    scene.Step();
    EXPECT_EQ(rec.calls, "Touch(Wall) ");
    scene.Step();  // standing still: nothing hit, the tracked wall leaves
    EXPECT_EQ(rec.calls, "Touch(Wall) Leave(Wall) ");

    blade.transform().setPosition({0, 0, 0});
    scene.Step();
    EXPECT_TRUE(sensor.IsColliding());
    // No step follows before the checks, so the exit has to come from the disabling itself.
    sensor.setEnabled(false);  // ends the touch with its exit
    EXPECT_FALSE(sensor.IsColliding());
    EXPECT_EQ(rec.calls, "Touch(Wall) Leave(Wall) Touch(Wall) Leave(Wall) ");
}

TEST_F(CollisionSensorTest, ParticleSensorCallsEnterPerHitAndTracksNothing) {
    Box("Target", {0, 0, 4}, {20, 20, 1});
    eng::SceneObject& fx = scene.Create("Spray");
    auto& ps = fx.AddComponent<eng::ParticleSystem>();
    // Kept from starting by itself, so that the burst, the collision setting and the sensor are in
    // place before Play(). With a rate of 0, particles come from the burst alone.
    ps.playOnCreate = false;
    ps.emission.rateOverTime = 0;
    ps.shape.type = eng::ParticleShapeType::Point;
    ps.startSpeed = eng::FloatRange(10.0f, 10.0f);
    ps.collision.enabled = true;
    ps.emission.bursts.push_back({0.0f, 3, 3, 1, 0.01f, 1.0f});
    auto& sensor = fx.AddComponent<ObjectParticlePhysics>();
    Listen(sensor);
    ps.Play();
    // The target's near face is at z = 3.5, which a speed of 10 reaches in 0.35 s, so one second
    // leaves time for the hits.
    scene.StepSeconds(1.0f);
    // Three hits on one object give three enters: nothing is merged, and no exit follows because
    // no record is kept.
    EXPECT_EQ(rec.calls, "Touch(Target) Touch(Target) Touch(Target) ");
    EXPECT_TRUE(sensor.Collisions.empty());
}

}  // namespace
