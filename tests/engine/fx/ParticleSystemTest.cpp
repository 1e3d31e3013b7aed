/*
 * Runs particle systems in a stepped test scene and checks births, deaths, collision reports,
 * playback state and motion. A test sets the modules first, then starts particles with Play or
 * Emit and advances the scene, since counts and positions change as steps run. For collisions, the
 * simulation passes a movement segment to the query from FakeWorld, which answers with the nearest
 * hit. The hits come back through OnParticleCollision to HitCounter, which reads their details
 * from the system, and the tests compare its totals with hand-computed numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Time.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// A stand-in for the physics world: walls (planes z = const) and balls (spheres), each on its
// object's layer.
struct FakeWorld {
    struct Wall {
        SceneObject* object;
        float z;
        float minX, maxX;  // only the part of the wall with x in this range exists
    };
    struct Ball {
        SceneObject* object;
        float radius;
    };
    std::vector<Wall> walls;
    std::vector<Ball> balls;
    int queries = 0;

    // The returned function captures this, so the FakeWorld must stay at its address for as long
    // as the query is in use. Walls and balls are looked up at call time, so a test may add them
    // after the query is installed.
    ParticleCollisionQuery Query() {
        return [this](const Vec3& from, const Vec3& to, LayerMask layers, ParticleHit& hit) {
            ++queries;
            bool found = false;
            // Fractions along the segment lie in 0 to 1, so 2 lets the first hit through, and
            // later candidates must be strictly nearer.
            float best = 2.0f;
            for (const Wall& w : walls) {
                if (!layers.Contains(w.object->layer())) continue;
                // A positive product means both ends lie on the same side. From z = 0.9 to 1.1
                // against a wall at 1, the product is -0.01 and f is 0.5. The equality test keeps
                // a segment parallel to the wall from dividing by zero.
                if ((from.z - w.z) * (to.z - w.z) > 0.0f || from.z == to.z) continue;
                float f = (w.z - from.z) / (to.z - from.z);
                Vec3 p = Vec3::LerpUnclamped(from, to, f);
                // Two walls meeting at x = 0 both accept a point exactly there. With equal f the
                // one added first wins, so a segment still yields one hit.
                if (p.x < w.minX || p.x > w.maxX || f >= best) continue;
                best = f;
                // The normal points back against the direction of travel, whichever side the
                // particle comes from.
                hit = {w.object, nullptr, p, Vec3{0, 0, to.z > from.z ? -1.0f : 1.0f}, f};
                found = true;
            }
            for (const Ball& b : balls) {
                if (!layers.Contains(b.object->layer())) continue;
                Vec3 c = b.object->transform().position();
                Vec3 d = to - from;
                // Coefficients of |from + d * f - c|² = radius², a quadratic in f. A negative
                // discriminant means the line misses the sphere, and a = 0 means the particle did
                // not move.
                float a = Vec3::Dot(d, d), bq = 2 * Vec3::Dot(d, from - c);
                float cq = Vec3::Dot(from - c, from - c) - b.radius * b.radius;
                float disc = bq * bq - 4 * a * cq;
                if (a <= 0 || disc < 0) continue;
                // The smaller root is the point of entry. From inside the ball that root is not
                // positive and could be rejected below, so such a start is reported as a hit at f
                // = 0.
                float f = (-bq - std::sqrt(disc)) / (2 * a);
                if (cq <= 0) f = 0;  // starts inside
                if (f < 0 || f > 1 || f >= best) continue;
                best = f;
                Vec3 p = from + d * f;
                hit = {b.object, nullptr, p, (p - c).normalized(), f};
                found = true;
            }
            return found;
        };
    }
};

// Counts the collision calls the system's object receives and reads their events.
struct HitCounter : Component {
    ParticleSystem* ps = nullptr;
    std::vector<ParticleCollisionEvent> buffer;
    int calls = 0;
    int events = 0;
    std::map<std::string, int> perObject;
    std::vector<Vec3> points;
    std::vector<uint64_t> callFrames;
    void OnParticleCollision(SceneObject& other) override {
        ++calls;
        int k = ps->GetCollisionEvents(other, buffer);
        events += k;
        // Keyed by name, so objects sharing a name are counted together.
        perObject[other.name()] += k;
        for (const auto& e : buffer) points.push_back(e.intersection);
    }
};

// A scene with one effect object that emits nothing by itself: it does not play on creation and
// its rate is zero, so particles come from a test's own bursts, rate or Emit calls. The fixed seed
// is there to keep random speeds and directions repeatable.
struct Fx {
    test::TestScene scene;
    FakeWorld world;
    ParticleSystem* ps;
    HitCounter* counter;

    Fx() {
        // The query points into this Fx's own world member, so an Fx must not be copied or moved.
        ParticleSimulation::Install(scene.engine()).setCollisionQuery(world.Query());
        SceneObject& o = scene.Create("Effect");
        ps = &o.AddComponent<ParticleSystem>();
        ps->playOnCreate = false;
        ps->emission.rateOverTime = 0;
        ps->randomSeed = 7;
        counter = &o.AddComponent<HitCounter>();
        counter->ps = ps;
    }
    // The default x limits make the wall practically endless. The entry keeps a pointer to the
    // object, whose layer is read on each query, so the object must outlive the entry.
    SceneObject& Wall(const char* name, float z, float minX = -1e9f, float maxX = 1e9f, int layer = 0) {
        SceneObject& w = scene.Create(name);
        w.setLayer(layer);
        world.walls.push_back({&w, z, minX, maxX});
        return w;
    }
};

TEST(ParticleSystem, BurstOfNParticlesHittingCollidersRaisesEventsTotallingN) {
    Fx fx;
    fx.Wall("Left", 3.0f, -1e9f, 0.0f);
    fx.Wall("Right", 3.0f, 0.0f, 1e9f);
    fx.ps->shape.type = ParticleShapeType::Cone;
    // Radius and angle spread the particles to both sides of x = 0, where the two walls meet. With
    // a point and no angle, one wall could take them all.
    fx.ps->shape.radius = 0.5f;
    fx.ps->shape.angle = 20;
    fx.ps->startSpeed = FloatRange(8.0f, 12.0f);  // they arrive over several steps
    fx.ps->collision.enabled = true;
    // Equal minimum and maximum fix the burst at 25, so the event total is exact and not a range.
    fx.ps->emission.bursts.push_back({0.0f, 25, 25, 1, 0.01f, 1.0f});
    fx.ps->Play();
    fx.scene.StepSeconds(1.0f);

    EXPECT_EQ(fx.counter->events, 25);
    EXPECT_EQ(fx.counter->perObject["Left"] + fx.counter->perObject["Right"], 25);
    EXPECT_GT(fx.counter->perObject["Left"], 0);
    EXPECT_GT(fx.counter->perObject["Right"], 0);
    EXPECT_GT(fx.counter->calls, 2) << "hits spread over steps";
    // One call per wall per step at most: two walls times 50 steps in the second.
    EXPECT_LE(fx.counter->calls, 2 * 50);
    for (const Vec3& p : fx.counter->points) EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    EXPECT_EQ(fx.ps->particleCount(), 0) << "a hit takes the whole lifetime by default";
}

TEST(ParticleSystem, OneCallPerObjectPerStepCarryingAllItsHits) {
    Fx fx;
    fx.Wall("Wall", 1.0f);
    fx.ps->shape.type = ParticleShapeType::Point;
    fx.ps->startSpeed = 10.0f;
    fx.ps->collision.enabled = true;
    fx.ps->Emit(12);  // all together: they cross the wall in the same step
    // Stops at the first step with a call, so the counts below describe that step alone. At speed
    // 10 the wall at z = 1 is reached after about 0.1 s.
    ASSERT_TRUE(fx.scene.StepUntil([&] { return fx.counter->calls > 0; }, 20));
    EXPECT_EQ(fx.counter->calls, 1);
    EXPECT_EQ(fx.counter->events, 12);
    // The step's events stay readable until the next step.
    SceneObject& wall = *fx.scene.engine().FindByName("Wall");
    std::vector<ParticleCollisionEvent> again;
    EXPECT_EQ(fx.ps->GetCollisionEvents(wall, again), 12);
    ASSERT_EQ(fx.ps->collidedObjects().size(), 1u);
    EXPECT_EQ(fx.ps->collidedObjects()[0].get(), &wall);
    fx.scene.StepSeconds(0.5f);
    EXPECT_EQ(fx.counter->calls, 1);
    // The hit used up the particles, so later steps bring no new events and the old ones are gone.
    EXPECT_EQ(fx.ps->GetCollisionEvents(wall, again), 0);
}

TEST(ParticleSystem, LayerMaskFiltersAndBouncingParticlesSurvive) {
    Fx fx;
    fx.Wall("Glass", 1.0f, -1e9f, 1e9f, 8);
    fx.ps->shape.type = ParticleShapeType::Point;
    fx.ps->startSpeed = 10.0f;
    fx.ps->startLifetime = 0.6f;
    fx.ps->collision.enabled = true;
    // Takes the full mask minus the wall's layer 8. Ten steps, 0.2 s at 50 a second, then carry
    // the particles to about z = 2, well inside their 0.6 s lifetime.
    fx.ps->collision.collidesWith = LayerMask(~LayerMask::Of(8).bits);
    fx.ps->Emit(3);
    fx.scene.Step(10);
    EXPECT_EQ(fx.counter->events, 0);
    ASSERT_EQ(fx.ps->particleCount(), 3);
    EXPECT_GT(fx.ps->particles()[0].position.z, 1.5f);

    // The three particles beyond the wall would otherwise spoil the count of one below.
    fx.ps->Clear();
    fx.ps->collision.collidesWith = LayerMask::All();
    fx.ps->collision.lifetimeLoss = 0;
    // The wall reverses the speed and halves it: 10 becomes -5. The hit comes after about 0.1 s,
    // so the remaining 0.1 s brings the particle back to about z = 0.5.
    fx.ps->collision.bounce = 0.5f;
    fx.ps->Emit(1);
    fx.scene.Step(10);
    EXPECT_EQ(fx.counter->events, 1);
    ASSERT_EQ(fx.ps->particleCount(), 1);
    EXPECT_LT(fx.ps->particles()[0].position.z, 1.0f);
    EXPECT_NEAR(fx.ps->particles()[0].velocity.z, -5.0f, 1e-3f);
}

// Particles emitted by a burst repeating `cycles` times over a non-looping system's duration.
TEST(ParticleSystem, BurstCyclesSpreadParticlesEvenlyOverTheDuration) {
    Fx fx;
    fx.ps->looping = false;
    fx.ps->duration = 2.0f;
    // Outlives the test, so particleCount equals the number of births so far.
    fx.ps->startLifetime = 100.0f;
    fx.ps->startSpeed = 0.0f;
    ParticleBurst b;
    b.time = 0.0f;
    b.setCount(1);
    b.cycleCount = 4;
    // 2 s / 4 = 0.5 s, which puts the cycles at 0, 0.5, 1 and 1.5 s.
    b.repeatInterval = fx.ps->duration / 4;
    fx.ps->emission.bursts = {b};
    fx.ps->Play();
    // Samples on both sides of the cycle at 0.5 s, just after the others, and past the end, where
    // a fifth cycle would show.
    const struct {
        float until;
        int count;
    } timeline[] = {{0.02f, 1}, {0.48f, 1}, {0.52f, 2}, {1.02f, 3}, {1.52f, 4}, {3.0f, 4}};
    float elapsed = 0;
    for (const auto& step : timeline) {
        // The small margin keeps rounding in the summed frame times from adding a step.
        while (elapsed < step.until - 1e-4f) {
            fx.scene.Step();
            elapsed += fx.scene.frameTime();
        }
        EXPECT_EQ(fx.ps->particleCount(), step.count) << "at " << step.until;
    }
    // Playing ends with the duration, while alive also covers particles that still exist.
    EXPECT_FALSE(fx.ps->isPlaying());
    EXPECT_TRUE(fx.ps->isAlive());
}

TEST(ParticleSystem, LoopsRepeatTheirBurstsAndCountRangesAreInclusive) {
    Fx fx;
    fx.ps->duration = 0.5f;
    fx.ps->startLifetime = 100.0f;
    fx.ps->startSpeed = 0.0f;
    ParticleBurst b;
    b.time = 0.1f;
    b.minCount = 2;
    b.maxCount = 3;
    b.cycleCount = 2;
    b.repeatInterval = 0.2f;  // at 0.1 and 0.3 of each loop
    fx.ps->emission.bursts = {b};
    fx.ps->Play();
    fx.scene.StepSeconds(2.0f);  // four loops, eight cycles
    // Eight cycles of 2 to 3 particles give 16 to 24.
    EXPECT_GE(fx.ps->particleCount(), 16);
    EXPECT_LE(fx.ps->particleCount(), 24);
    EXPECT_TRUE(fx.ps->isPlaying());
    // time() is the position within the loop, so after four full loops it is back near 0 and not
    // at 2.
    EXPECT_NEAR(fx.ps->time(), 0.0f, 0.03f);

    // An endless burst with an unusable interval fires once per loop; rate adds to it.
    Fx rate;
    rate.ps->duration = 1.0f;
    rate.ps->startLifetime = 100.0f;
    ParticleBurst once;
    once.setCount(5);
    once.cycleCount = 0;
    once.repeatInterval = INFINITY;
    rate.ps->emission.bursts = {once};
    rate.ps->emission.rateOverTime = 10;
    rate.ps->Play();
    rate.scene.StepSeconds(1.5f);
    // The burst fires at 0 and again at 1 s, when the second loop starts; 10 per second over 1.5 s
    // adds 15.
    EXPECT_EQ(rate.ps->particleCount(), 5 + 5 + 15);
}

TEST(ParticleSystem, StopLetsLiveParticlesFinishThenRunsTheStopAction) {
    Fx fx;
    fx.ps->startLifetime = 1.0f;
    fx.ps->startSpeed = 1.0f;
    fx.ps->emission.rateOverTime = 50;
    fx.ps->stopAction = ParticleStopAction::Destroy;
    fx.ps->Play();
    fx.scene.StepSeconds(0.5f);
    const int live = fx.ps->particleCount();
    EXPECT_NEAR(live, 25, 1);
    fx.ps->Stop();
    EXPECT_FALSE(fx.ps->isPlaying());
    EXPECT_TRUE(fx.ps->isAlive());
    // At 1.2 s, births from 0.2 to 0.5 s are still within their 1 s lifetime: 0.3 s x 50 = 15.
    fx.scene.StepSeconds(0.7f);  // those born in the first 0.2 s are gone; 0.3 s of births remain
    EXPECT_NEAR(fx.ps->particleCount(), 15, 1);
    // The handle tells whether the object still exists. The raw ps and counter pointers must not
    // be used after the next step call, which runs past the last death at about 1.5 s.
    Handle<SceneObject> effect(&fx.ps->object());
    fx.scene.StepSeconds(0.4f);
    EXPECT_FALSE(effect) << "destroyed once the last particle died";

    // Stop(true) clears at once; a disabled emission module stops new particles without stopping.
    Fx other;
    other.ps->emission.rateOverTime = 50;
    other.ps->Play();
    other.scene.StepSeconds(0.2f);
    other.ps->emission.enabled = false;
    int before = other.ps->particleCount();
    other.scene.StepSeconds(0.2f);
    // Equality needs no deaths either, so it relies on the default lifetime being longer than
    // these 0.4 s.
    EXPECT_EQ(other.ps->particleCount(), before);
    EXPECT_TRUE(other.ps->isPlaying());
    other.ps->Stop(true);
    EXPECT_EQ(other.ps->particleCount(), 0);
    EXPECT_FALSE(other.ps->isAlive());
}

TEST(ParticleSystem, PlayOnCreateFromATemplateAndPausedTimeFreezesSimulation) {
    test::TestScene scene;
    ParticleSimulation::Install(scene.engine());
    ObjectTemplate auto_("Auto"), manual("Manual");
    auto_.root().AddComponent<ParticleSystem>().emission.rateOverTime = 100;
    auto& m = manual.root().AddComponent<ParticleSystem>();
    m.playOnCreate = false;
    m.emission.rateOverTime = 100;
    auto* a = scene.engine().Instantiate(auto_)->GetComponent<ParticleSystem>();
    auto* b = scene.engine().Instantiate(manual)->GetComponent<ParticleSystem>();
    // Checked before any step: instantiating alone starts the system.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    scene.StepSeconds(0.1f);
    EXPECT_GT(a->particleCount(), 0);
    EXPECT_EQ(b->particleCount(), 0);
    Time::setTimeScale(0);
    int count = a->particleCount();
    Vec3 p = a->particles()[0].position;
    scene.StepSeconds(0.5f);
    EXPECT_EQ(a->particleCount(), count);
    EXPECT_EQ(a->particles()[0].position, p);
    // The scale is set through a static function and not through this scene, so it is put back
    // before the test ends.
    Time::setTimeScale(1);
}

TEST(ParticleSystem, CodeCanSteerLiveParticlesAndHomingBringsThemToTheTarget) {
    Fx fx;
    SceneObject& player = fx.scene.Create("Player");
    player.transform().setPosition({6, 0, 0});
    fx.world.balls.push_back({&player, 0.5f});
    fx.ps->simulationSpace = ParticleSimulationSpace::World;
    fx.ps->shape.type = ParticleShapeType::Sphere;
    fx.ps->startSpeed = 4.0f;  // flung every way first
    // Long enough that a particle missing from the count was not lost to old age.
    fx.ps->startLifetime = 10.0f;
    fx.ps->collision.enabled = true;
    fx.ps->homing.enabled = true;
    fx.ps->homing.target = &player.transform();
    fx.ps->Emit(10);
    fx.scene.StepSeconds(4.0f);
    EXPECT_EQ(fx.counter->perObject["Player"], 10);

    // Writing velocities: every particle sent straight up never reaches the player.
    fx.ps->homing.enabled = false;
    fx.ps->Emit(5);
    for (Particle& p : fx.ps->particles()) p.velocity = {0, 3, 0};
    fx.scene.StepSeconds(1.0f);
    EXPECT_EQ(fx.counter->perObject["Player"], 10);
    ASSERT_EQ(fx.ps->particleCount(), 5);
    // One second at speed 3 from y = -1 or higher ends at about 2 or more; 1.9 leaves room for
    // rounding.
    for (const Particle& p : fx.ps->particles()) EXPECT_GT(p.position.y, 1.9f);  // born within 1 of y = 0
}

TEST(ParticleSystem, LocalSpaceParticlesFollowTheEmitterWorldSpaceOnesStayAndGravityPulls) {
    test::TestScene scene;
    ParticleSimulation::Install(scene.engine());
    auto& local = scene.Spawn<ParticleSystem>("Local");
    auto& world = scene.Spawn<ParticleSystem>("World");
    for (ParticleSystem* ps : {&local, &world}) {
        ps->emission.rateOverTime = 0;
        ps->startSpeed = 0;
        ps->shape.type = ParticleShapeType::Point;
        ps->Emit(1);
    }
    world.simulationSpace = ParticleSimulationSpace::World;
    // The loop emitted this particle before the space was switched, so it is replaced by one born
    // in world space.
    world.Clear();
    world.Emit(1);
    // The move has to follow the emission: both particles were born at the origin, and only the
    // local one is carried along to x = 5.
    local.transform().setPosition({5, 0, 0});
    world.transform().setPosition({5, 0, 0});
    scene.Step();
    EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0.0f, 1e-5f);

    world.gravityModifier = 1.0f;
    scene.StepSeconds(1.0f);
    // One second of full gravity from rest gives a speed of -kGravity; the tolerance allows for
    // stepwise integration.
    EXPECT_NEAR(world.particles()[0].velocity.y, -ParticleSystem::kGravity, 0.25f);
}

}  // namespace
}  // namespace eng
