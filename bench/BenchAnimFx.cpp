// Animation, particle and render-snapshot benchmarks: a crowd of walking stickmen, particle steps
// with world collision, and collecting a frame's draw list.
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSimulation.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Stickman.h"
#include "engine/scene/Engine.h"
#include "engine/scene/ObjectTemplate.h"

using namespace eng;

namespace {

// Times whole engine frames for two crowd sizes, each in its own engine so that nothing carries
// over from the smaller crowd.
void BenchStickmanCrowd() {
    for (int count : {250, 1000}) {
        Engine engine;
        AnimationSystem::Install(engine);
        ObjectTemplate tmpl("Stickman");
        Stickman::Build(tmpl);
        std::vector<Animator*> bodies, chests;
        for (int i = 0; i < count; ++i) {
            // Rows of 50, one unit apart: i = 120 stands at x = 20, z = 2.
            SceneObject* o = engine.Instantiate(
                tmpl, Vec3{static_cast<float>(i % 50), 0, static_cast<float>(i / 50)}, Quat::identity());
            Animator* chest = nullptr;
            // Each stickman gets two animators: the returned one and the chest's, handed back
            // through the pointer. The report's 2 * count relies on this.
            bodies.push_back(&StickmanAnimation::AddAnimators(*o, true, &chest));
            chests.push_back(chest);
        }
        auto walk = [&] {
            // The parameters are set again before every frame, inside the timed step, so the
            // result includes these calls.
            for (size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->SetBool("IsPause", false);
                bodies[i]->SetTrigger("Walk");
                chests[i]->SetBool("IsPause", false);
                chests[i]->SetTrigger("Walk");
            }
            engine.Frame(1.0f / 60.0f);
        };
        // Thirty untimed frames let the crowd get past its start before measuring.
        for (int i = 0; i < 30; ++i) walk();
        double ns = bench::BestNanos(5, 20, walk);
        // A frame of 4,000,000 ns with 1000 stickmen prints as 4000.0 us, or 2.00 us for each of
        // 2000 animators.
        std::printf("stickman_walk stickmen=%d animators=%d frame_us=%.1f us_per_animator=%.2f\n", count,
                    2 * count, ns / 1000.0, ns / 1000.0 / (2 * count));
    }
}

// Runs the same particle load without and with collision, so the two printed lines differ by the
// cost of the collision work.
void BenchParticles() {
    for (bool colliding : {false, true}) {
        Engine engine;
        auto& sim = ParticleSimulation::Install(engine);
        SceneObject& ground = engine.CreateObject("Ground");
        // Stands in for physics with a floor at y = 0 that is hit only from above. Past the first
        // test from.y >= 0 and to.y < 0, so the divisor is positive. From 0.3 to -0.1, f = 0.3 /
        // 0.4 = 0.75, the share of the path travelled before the hit.
        sim.setCollisionQuery([&](const Vec3& from, const Vec3& to, LayerMask, ParticleHit& hit) {
            if (from.y < 0 || to.y >= 0) return false;
            float f = from.y / (from.y - to.y);
            hit = {&ground, nullptr, Vec3::LerpUnclamped(from, to, f), Vec3::up(), f};
            return true;
        });
        constexpr int kSystems = 20;
        for (int i = 0; i < kSystems; ++i) {
            auto& ps = engine.CreateObject("Fx").AddComponent<ParticleSystem>();
            ps.transform().setPosition({static_cast<float>(i), 2, 0});
            ps.simulationSpace = ParticleSimulationSpace::World;
            ps.startLifetime = 2.0f;
            ps.gravityModifier = 1.0f;
            ps.emission.rateOverTime = 250;  // about 500 live particles each
            ps.collision.enabled = colliding;
            // Hits cost no lifetime, so collisions do not thin out the particles and the two
            // passes stay comparable.
            ps.collision.lifetimeLoss = 0.0f;
            ps.collision.bounce = 0.5f;
        }
        // 150 steps of 0.02 s make 3 s, longer than the 2 s lifetime, so by then births and deaths
        // balance.
        for (int i = 0; i < 150; ++i) engine.Frame(0.02f);
        int live = 0;
        for (auto* ps : engine.FindAll<ParticleSystem>()) live += ps->particleCount();
        double ns = bench::BestNanos(5, 20, [&] { engine.Frame(0.02f); });
        // The live count was taken before the timed steps; it is tested for zero because it
        // divides the time.
        std::printf("particles collision=%d systems=%d live=%d step_us=%.1f ns_per_particle=%.1f\n",
                    colliding ? 1 : 0, kSystems, live, ns / 1000.0, live > 0 ? ns / live : 0.0);
    }
}

void BenchRenderSnapshot() {
    Engine engine;
    auto box = std::make_shared<Mesh>(MeshBuilder::Box());
    auto sphere = std::make_shared<Mesh>(MeshBuilder::Sphere());
    auto red = std::make_shared<Material>("Red");
    auto blue = std::make_shared<Material>("Blue");
    constexpr int kMeshes = 5000, kSkinned = 200;
    for (int i = 0; i < kMeshes; ++i) {
        auto& r = engine.CreateObject("M").AddComponent<MeshRenderer>();
        // The remainders by 2 and by 3 combine to give all four pairs of mesh and material, spread
        // evenly through the creation order.
        r.mesh = i % 2 ? box : sphere;
        r.setSharedMaterial(i % 3 ? red : blue);
        r.transform().setPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    }
    for (int i = 0; i < kSkinned; ++i)
        Stickman::Build(engine).transform().setPosition({static_cast<float>(i), 0, -5});
    RenderScene rs;
    // One untimed Collect keeps first-call costs out of the measurement.
    rs.Collect();
    double ns = bench::BestNanos(5, 20, [&] { rs.Collect(); });
    std::printf("render_collect mesh_renderers=%d skinned=%d batches=%zu collect_us=%.1f\n", kMeshes,
                kSkinned, rs.batches().size(), ns / 1000.0);
}

}  // namespace

int main() {
    // Discards log messages, so they neither mix with the result lines nor add output time.
    Log::SetSink([](LogLevel, std::string_view) {});
    BenchStickmanCrowd();
    BenchParticles();
    BenchRenderSnapshot();
    return 0;
}
