#include <gtest/gtest.h>

#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

struct Tally : Component {
    ParticleSystem* ps = nullptr;
    std::vector<ParticleCollisionEvent> buffer;
    int events = 0;
    std::string last;
    void OnParticleCollision(SceneObject& other) override {
        events += ps->GetCollisionEvents(other, buffer);
        last = other.name();
    }
};

// With no query installed by hand, particles collide with the physics world's solid colliders on
// their layers; triggers and other layers let them through.
TEST(PhysicsParticleQuery, ABurstAgainstAPhysicsWallCountsEveryParticleOnce) {
    test::TestScene scene;
    auto& wall = scene.Create("Player");
    wall.transform().setPosition({0, 0, 4});
    wall.AddComponent<BoxCollider>(Vec3{20, 20, 1});
    auto& ghost = scene.Create("Sensor");  // a trigger in front of the wall is passed through
    ghost.transform().setPosition({0, 0, 2});
    ghost.AddComponent<BoxCollider>(Vec3{20, 20, 0.5f}).setTrigger(true);
    auto& other = scene.Create("OtherLayer");
    other.setLayer(5);
    other.transform().setPosition({0, 0, 3});
    other.AddComponent<BoxCollider>(Vec3{20, 20, 0.5f});

    auto& fx = scene.Create("Effect");
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.playOnCreate = false;
    ps.emission.rateOverTime = 0;
    ps.startSpeed = FloatRange(10.0f, 10.0f);
    ps.collision.enabled = true;
    ps.collision.collidesWith = LayerMask(~(1u << 5));
    ps.emission.bursts.push_back({0.0f, 40, 40, 1, 0.01f, 1.0f});
    auto& tally = fx.AddComponent<Tally>();
    tally.ps = &ps;
    ps.Play();
    scene.StepSeconds(1.5f);
    EXPECT_EQ(tally.events, 40);
    EXPECT_EQ(tally.last, "Player");
}

}  // namespace
}  // namespace eng
