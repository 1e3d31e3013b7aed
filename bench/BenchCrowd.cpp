// A game-like crowd on the engine, without drawing: N animated stickman enemies on capsule bodies
// chase a player across a flat arena (the cheap crowd body settings), and the render snapshot is
// collected each frame as the desktop renderer would. Prints, per N,
// "crowd N=<n> frame_ms=<median engine frame> snapshot_ms=<median Collect>".
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Stickman.h"
#include "engine/scene/Engine.h"

using namespace eng;

namespace {

// Pushes its object's body toward the target with a constant force on each physics step and turns
// the object to face it.
class Chase : public Component {
public:
    Handle<Transform> target;
    RigidBody* body = nullptr;

protected:
    // Looked up once, so main adds the RigidBody before this component; OnPhysicsStep does nothing
    // while the pointer is null.
    void OnCreate() override { body = GetComponent<RigidBody>(); }
    void OnPhysicsStep() override {
        if (!target || body == nullptr) return;
        Vec3 to = target->position() - transform().position();
        // Only the level direction counts, so the push has no vertical part.
        to.y = 0;
        body->AddForce(to.normalized() * 30.0f, ForceMode::Force);
        // The limit on the squared length means 0.01 units; closer than that the direction is too
        // poorly defined to face.
        if (to.sqrMagnitude() > 1e-4f) transform().setRotation(Quat::LookRotation(to));
    }
};

// Takes a copy because it sorts, and needs at least one value. For an even count it returns the
// upper of the two middle values: index 30 of 60.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    for (int n : {250, 1000, 2000}) {
        Engine engine;
        auto& world = PhysicsWorld::Get();
        world.setSolverIterations(4);
        world.setSplitImpulse(false);
        world.setDeferredBroadphase(true);
        auto& ground = engine.CreateObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>(Vec3{400, 1, 400});
        auto& player = engine.CreateObject("Player");
        // One mesh is shared by the whole crowd instead of being built for each enemy.
        auto mesh = Stickman::CreateMesh();
        // The smallest square grid that holds n: 16 for 250, 32 for 1000, 45 for 2000.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            SceneObject& e = Stickman::Build(engine, nullptr, nullptr, mesh);
            // Centres the grid near the origin with 1.6 units between neighbours. With side 16, i
            // = 17 is column 1, row 1: (1 - 8) * 1.6 + 0.3 = -10.9 on both axes.
            e.transform().setPosition({(static_cast<float>(i % side) - side * 0.5f) * 1.6f + 0.3f, 0,
                                       (static_cast<float>(i / side) - side * 0.5f) * 1.6f + 0.3f});
            e.AddComponent<CapsuleCollider>(0.35f, 1.8f).setCenter({0, 0.9f, 0});
            auto& rb = e.AddComponent<RigidBody>();
            // With height frozen, gravity off and static colliders ignored, the ground does not
            // have to carry the bodies. Frozen rotation leaves turning to Chase.
            rb.setConstraints(kFreezeRotation | kFreezePositionY);
            rb.setUseGravity(false);
            rb.setIgnoreStaticColliders(true);
            Animator& anim = StickmanAnimation::AddAnimators(e, false);
            anim.SetBool("IsPause", false);
            anim.SetTrigger("Walk");
            e.AddComponent<Chase>().target = &player.transform();
        }
        RenderScene snapshot;
        std::vector<double> frame, collect;
        for (int f = 0; f < 80; ++f) {
            // The player circles at radius 10, by 0.05 radians a frame, so the crowd has to keep
            // changing direction.
            player.transform().setPosition({std::sin(f * 0.05f) * 10, 0, std::cos(f * 0.05f) * 10});
            const auto a = std::chrono::steady_clock::now();
            engine.Frame(1.0f / 60);
            const auto b = std::chrono::steady_clock::now();
            snapshot.Collect();
            const auto c = std::chrono::steady_clock::now();
            // The first 20 frames are warm-up, which leaves 60 samples for each median.
            if (f >= 20) {
                frame.push_back(std::chrono::duration<double, std::milli>(b - a).count());
                collect.push_back(std::chrono::duration<double, std::milli>(c - b).count());
            }
        }
        std::printf("crowd N=%d frame_ms=%.2f snapshot_ms=%.2f skinned=%zu\n", n, Median(frame),
                    Median(collect), snapshot.skinned().size());
        // Shows each size's line at once, even when output is piped, before the slower next size
        // starts.
        std::fflush(stdout);
    }
    return 0;
}
