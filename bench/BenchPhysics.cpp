// Physics crowd sweeps: the engine layer against the same scene written directly on each library.
// 3D: N upright capsules on a ground plane pushed toward a point every step (the cheap crowd form:
// height frozen, no ground contact, 4 solver iterations, no split impulse, deferred pair search).
// 2D: N circles pushed toward a point. Navigation: N agents moved by an offset along a nav mesh.
// Each line: "<name> N=<n> ms_per_step=<engine median> raw_<lib>_ms_per_step=<raw median>".
// Beside each, the game's crowd test scene of that kind ("3d_rb", "2d_rb", "3d_NMA") runs headless
// with N agents placed by its own spawner and driven by its own agent component:
// "<name> N=<n> scene=<scene> harness_ms_per_step=<median> raw_<lib>_ms_per_step=<raw median>
// ratio=<harness / raw> radius=<disc>". The spawner's scatter piles agents toward the disc's centre
// (its density falls as 1/r), so the 3D and 2D scenes use a disc twice the radius of one as dense on
// average as the raw grid: its middle is then about as crowded as the grid. The navigation agents
// never touch, so their scene keeps its own disc; it is given the raw sweep's flat mesh (its own
// navigation component builds one only when the scene has none), so both walk the same polygons.
#include <DetourNavMeshQuery.h>
#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchUtil.h"
#include "bench/EngineCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "engine/scene/Engine.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/crowdtest/Spawner.h"

using namespace eng;
using bench::EngineCrowd3D;
using bench::GridPosition;
using bench::Median;
using bench::TimeMs;

namespace {

constexpr float kStep = bench::kCrowdStep;
constexpr int kWarmup = 15;
constexpr int kMeasured = 25;

// Steps both scenes kWarmup times untimed, then kMeasured times in turns so that both see the
// same machine state; the two medians in milliseconds.
void CompareMs(const std::function<void()>& engineStep, const std::function<void()>& rawStep,
               double& engineMs, double& rawMs) {
    for (int i = 0; i < kWarmup; ++i) {
        engineStep();
        rawStep();
    }
    std::vector<double> e, r;
    for (int i = 0; i < kMeasured; ++i) {
        e.push_back(TimeMs(engineStep));
        r.push_back(TimeMs(rawStep));
    }
    engineMs = Median(e);
    rawMs = Median(r);
}

constexpr float kPush = bench::kCrowdPush;

// ---- 3D ----

struct RawCrowd3D {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btStaticPlaneShape planeShape{btVector3(0, 1, 0), 0};
    btCollisionObject ground;
    btCapsuleShape capsule{0.5f, 1.0f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btVector3 target{3, 1, 2};

    explicit RawCrowd3D(int n) {
        broadphase.m_deferedcollide = true;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 4;
        world.getSolverInfo().m_splitImpulse = 0;
        world.setForceUpdateAllAabbs(false);
        ground.setCollisionShape(&planeShape);
        ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&ground, 2, 1);
        btVector3 inertia;
        capsule.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < n; ++i) {
            Vec3 p = GridPosition(i, n, 1.2f);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsule, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            auto b = std::make_unique<btRigidBody>(info);
            b->setLinearFactor(btVector3(1, 0, 1));
            b->setAngularFactor(0.0f);
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            world.addRigidBody(b.get(), 1, 1);  // bodies meet bodies only
            b->setGravity(btVector3(0, 0, 0));
            bodies.push_back(std::move(b));
        }
    }
    void Step() {
        for (auto& b : bodies) {
            btVector3 d = target - b->getCenterOfMassPosition();
            d.setY(0);
            float len = d.length();
            if (len > 1e-5f) b->applyCentralForce(d / len * kPush);
            b->activate();
        }
        world.stepSimulation(kStep, 0, kStep);
    }
    ~RawCrowd3D() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }
};

// ---- 2D ----

class CrowdDriver2D : public Component {
public:
    std::vector<RigidBody2D*> bodies;

protected:
    void OnPhysicsStep() override {
        for (RigidBody2D* b : bodies) {
            Vec2 p = b->position();
            Vec2 d(3.0f - p.x, 2.0f - p.y);
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len > 1e-5f) b->AddForce(Vec2(d.x / len * kPush, d.y / len * kPush));
        }
    }
};

struct EngineCrowd2D {
    Engine engine;
    explicit EngineCrowd2D(int n) {
        engine.time().fixedDeltaTime = kStep;
        PhysicsWorld2D::Get().setGravity({0, 0});
        auto& driver = engine.CreateObject("Driver").AddComponent<CrowdDriver2D>();
        for (int i = 0; i < n; ++i) {
            SceneObject& o = engine.CreateObject("Enemy");
            Vec3 p = GridPosition(i, n, 1.2f);
            o.transform().setPosition({p.x, p.z, 0});
            o.AddComponent<CircleCollider2D>(0.5f);
            auto& b = o.AddComponent<RigidBody2D>();
            b.setFreezeRotation(true);
            driver.bodies.push_back(&b);
        }
    }
    void Step() { engine.Frame(kStep); }
};

struct RawCrowd2D {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;
    explicit RawCrowd2D(int n) {
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        for (int i = 0; i < n; ++i) {
            Vec3 p = GridPosition(i, n, 1.2f);
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.z);
            def.fixedRotation = true;
            b2Body* b = world.CreateBody(&def);
            b2FixtureDef f;
            f.shape = &circle;
            f.density = 1.0f;
            f.friction = 0.4f;
            b->CreateFixture(&f);
            bodies.push_back(b);
        }
    }
    void Step() {
        for (b2Body* b : bodies) {
            b2Vec2 d = b2Vec2(3.0f, 2.0f) - b->GetPosition();
            float len = d.Length();
            if (len > 1e-5f) b->ApplyForceToCenter((kPush / len) * d, true);
        }
        world.Step(kStep, 8, 3);
    }
};

// ---- navigation ----

std::unique_ptr<NavMesh> FlatNavMesh() {
    std::vector<Vec3> v = {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}};
    return NavMesh::Build(v, {0, 1, 2, 0, 2, 3}, NavMeshSettings{});
}

// Moves every agent a little toward a point each frame, as a crowd test does.
class AgentDriver : public Component {
public:
    std::vector<NavMeshAgent*> agents;

protected:
    void OnUpdate() override {
        for (NavMeshAgent* a : agents) {
            Vec3 d = Vec3{3, 0, 2} - a->position();
            d.y = 0;
            a->Move(d.normalized() * (3.5f * kStep));
        }
    }
};

struct EngineCrowdNav {
    Engine engine;
    explicit EngineCrowdNav(int n) {
        NavigationSystem::Get().setNavMesh(FlatNavMesh());
        auto& driver = engine.CreateObject("Driver").AddComponent<AgentDriver>();
        for (int i = 0; i < n; ++i) {
            SceneObject& o = engine.CreateObject("Agent");
            o.transform().setPosition(GridPosition(i, n, 1.2f));
            driver.agents.push_back(&o.AddComponent<NavMeshAgent>());
        }
    }
    void Step() { engine.Frame(kStep); }
};

struct RawCrowdNav {
    std::unique_ptr<NavMesh> mesh = FlatNavMesh();
    std::vector<dtPolyRef> refs;
    std::vector<float> pos;
    explicit RawCrowdNav(int n) {
        const float ext[3] = {2, 4, 2};
        for (int i = 0; i < n; ++i) {
            Vec3 p = GridPosition(i, n, 1.2f);
            dtPolyRef ref = 0;
            float at[3];
            mesh->query()->findNearestPoly(&p.x, ext, &mesh->filter(), &ref, at);
            refs.push_back(ref);
            pos.insert(pos.end(), at, at + 3);
        }
    }
    void Step() {
        dtNavMeshQuery* q = mesh->query();
        for (size_t i = 0; i < refs.size(); ++i) {
            float* p = &pos[3 * i];
            float dx = 3 - p[0], dz = 2 - p[2];
            float len = std::sqrt(dx * dx + dz * dz);
            float s = len > 1e-5f ? 3.5f * kStep / len : 0.0f;
            float target[3] = {p[0] + dx * s, p[1], p[2] + dz * s};
            dtPolyRef visited[16];
            int nvisited = 0;
            float result[3];
            q->moveAlongSurface(refs[i], p, target, &mesh->filter(), result, visited, &nvisited, 16);
            if (nvisited == 0) continue;
            refs[i] = visited[nvisited - 1];
            float h = result[1];
            if (dtStatusSucceed(q->getPolyHeight(refs[i], result, &h))) result[1] = h;
            p[0] = result[0];
            p[1] = result[1];
            p[2] = result[2];
        }
    }
};

// ---- the game's crowd test scenes ----

// A crowd test scene of the game loaded headless, its spawner set to place `n` agents in a disc of
// `radius` (the scene's own when not positive) on the first frame, which has run when it is built.
struct HarnessScene {
    Engine engine;
    HarnessScene(const char* scene, int n, float radius, std::unique_ptr<NavMesh> mesh) {
        static const bool typesRegistered = (RegisterGameTypes(), true);
        (void)typesRegistered;
        engine.time().fixedDeltaTime = kStep;
        std::string error;
        if (!arena::RegisterGameScenes(engine, error) || !engine.LoadSceneNow(scene)) {
            std::fprintf(stderr, "bench_physics: the scene %s does not load: %s\n", scene, error.c_str());
            std::exit(1);
        }
        Spawner* spawner = engine.FindFirst<Spawner>();
        if (spawner == nullptr) {
            std::fprintf(stderr, "bench_physics: the scene %s has no Spawner\n", scene);
            std::exit(1);
        }
        if (mesh) NavigationSystem::Get().setNavMesh(std::move(mesh));
        spawner->InitialAgents = n;
        if (radius > 0) spawner->Radius = radius;
        engine.Frame(kStep);
    }
    void Step() { engine.Frame(kStep); }
};

// Twice the radius of a disc that holds n agents as densely on average as the raw scenes' grid.
float CrowdDiscRadius(int n) {
    return 2.0f * 1.2f * std::sqrt(static_cast<float>(n) / 3.14159265f);
}

template <class Raw>
void BenchHarness(const char* name, const char* scene, const char* lib, bool navigation) {
    for (int n : {1000, 2000, 5000, 10000}) {
        double harnessMs = 0, rawMs = 0;
        float shownRadius = 0;
        {
            const float radius = navigation ? 0.0f : CrowdDiscRadius(n);
            HarnessScene h(scene, n, radius, navigation ? FlatNavMesh() : nullptr);
            shownRadius = radius > 0 ? radius : h.engine.FindFirst<Spawner>()->Radius;
            Raw r(n);
            CompareMs([&] { h.Step(); }, [&] { r.Step(); }, harnessMs, rawMs);
        }
        std::printf(
            "%s N=%d scene=%s harness_ms_per_step=%.3f raw_%s_ms_per_step=%.3f ratio=%.2f radius=%.1f\n",
            name, n, scene, harnessMs, lib, rawMs, rawMs > 0 ? harnessMs / rawMs : 0.0,
            static_cast<double>(shownRadius));
        std::fflush(stdout);
    }
}

}  // namespace

void BenchCrowd2D() {
    for (int n : {1000, 2000, 5000, 10000}) {
        double engineMs = 0, rawMs = 0;
        {
            EngineCrowd2D e(n);
            RawCrowd2D r(n);
            CompareMs([&] { e.Step(); }, [&] { r.Step(); }, engineMs, rawMs);
        }
        std::printf("crowd2d N=%d ms_per_step=%.3f raw_box2d_ms_per_step=%.3f\n", n, engineMs, rawMs);
        std::fflush(stdout);
    }
}

void BenchCrowdNav() {
    for (int n : {1000, 2000, 5000, 10000}) {
        double engineMs = 0, rawMs = 0;
        {
            EngineCrowdNav e(n);
            RawCrowdNav r(n);
            CompareMs([&] { e.Step(); }, [&] { r.Step(); }, engineMs, rawMs);
        }
        std::printf("crowdnav N=%d ms_per_step=%.3f raw_detour_ms_per_step=%.3f\n", n, engineMs, rawMs);
        std::fflush(stdout);
    }
}

int main() {
    for (int n : {1000, 2000, 5000, 10000}) {
        double engineMs = 0, rawMs = 0;
        {
            EngineCrowd3D e(n);
            RawCrowd3D r(n);
            CompareMs([&] { e.Step(); }, [&] { r.Step(); }, engineMs, rawMs);
        }
        std::printf("crowd3d N=%d ms_per_step=%.3f raw_bullet_ms_per_step=%.3f\n", n, engineMs, rawMs);
        std::fflush(stdout);
    }
    BenchCrowd2D();
    BenchCrowdNav();
    BenchHarness<RawCrowd3D>("crowd3d", "3d_rb", "bullet", false);
    BenchHarness<RawCrowd2D>("crowd2d", "2d_rb", "box2d", false);
    BenchHarness<RawCrowdNav>("crowdnav", "3d_NMA", "detour", true);
    return 0;
}
