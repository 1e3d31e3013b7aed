// The weapons against a crowd: N enemies (the enemy benchmark's cheap crowd bodies, with an
// EnemyController and a HealthController each, too tough to die) around a standing player who carries
// three bullet shooters, each with a target finder scanning the enemy registry by range (6, 10 and 15
// units): two fire bursts of single shots, one fires salvos. The bullets are kinematic trigger spheres
// flown by the straight mover and removed after 1 s or their first contact. Headless, fixed 1/60 s
// frames; the same crowd without the weapons is measured for comparison.
// "weapon work" is the span of the per-frame calls from the first finder to the last shooter (the
// finders' scan and prune, the shooters' aim and their shots with the projectiles they create),
// bracketed by two marker components placed around them in the update order.
// Prints, per N: "weapons N=<n> weapon_ms=<median> frame_ms=<median> frame_ms_no_weapons=<median>
// weapon_allocations_per_frame=<mean> weapon_allocations_without_shots=<mean over frames without a new
// bullet> allocations_per_shot=<the rest, per bullet: the bullet's own creation> allocations_per_frame=<mean,
// whole frame> shots_per_frame=<mean> listed_per_finder=<mean at the end>".
//
// Then the shipped weapon families at their top levels (the catalogue's templates, read from content/)
// against the same kind of horde: N=2000 enemies tagged and layered as the game's, the game's layer
// rules, a player carrying Pistol5, Blades5, Mortar5, Toxin5, Wand5 and Boomerang5 at once, against the
// same horde with the pistol alone. Prints "weapons N=<n> families=<count> sim_ms_per_frame=<median
// engine frame> ..." for each, then the ratio and the steady-state allocation check: the mean
// allocations of the steady frames, those in which no scene object appeared or went, in that frame or
// the one before (every object the weapons create allocates when it is made, when the physics builds
// its body at the next step and when it is destroyed; in between the weapons must allocate nothing), less
// those of the same horde without any weapon (the crowd's own).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/EngineCrowd.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "game/ArenaContent.h"
#include "game/GameTypes.h"
#include "game/effects/TimedDestroy.h"
#include "game/enemies/EnemyController.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "game/weapons/GenericProjectile.h"
#include "game/weapons/ProjectilePropogator.h"
#include "game/weapons/wep_GenericBulletShooter.h"
#include "game/weapons/wep_TargetFinder.h"

using namespace eng;
using bench::CheapCrowdWorld;
using bench::CrowdBody;
using bench::GridPosition;
using bench::Median;
using bench::TimeMs;

namespace {

constexpr float kStep = bench::kCrowdStep;
constexpr int kWarmup = 60;
constexpr int kMeasured = 120;
constexpr int kGroundLayer = 9;
constexpr int kEnemyLayer = 12;
constexpr int kBulletLayer = 13;
const Vec3 kPlayerAt = bench::kCrowdTarget;

struct Span {
    std::chrono::steady_clock::time_point start;
    long startAllocations = 0;
    double ms = 0;
    long allocations = 0;
};

// Opens the measured span: runs before the finders.
class SpanStart : public Component {
public:
    static constexpr int ExecutionOrder = wep_TargetFinder::ExecutionOrder - 1;
    Span* span = nullptr;

protected:
    void OnUpdate() override {
        span->start = std::chrono::steady_clock::now();
        span->startAllocations = bench::Allocations();
    }
};

// Closes it: created right after the shooters, so it runs after them and before the enemies.
class SpanEnd : public Component {
public:
    Span* span = nullptr;

protected:
    void OnUpdate() override {
        span->ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - span->start).count();
        span->allocations = bench::Allocations() - span->startAllocations;
    }
};

// Counts the bullets created.
class ShotCounter : public Component {
public:
    static inline long created = 0;
    ShotCounter() = default;
    ShotCounter(const ShotCounter&) = default;

protected:
    void OnCreate() override { ++created; }
};

std::shared_ptr<ObjectTemplate> BulletTemplate() {
    auto t = std::make_shared<ObjectTemplate>("Bullet");
    SceneObject& root = t->root();
    root.setLayer(kBulletLayer);
    root.AddComponent<SphereCollider>(0.2f).setTrigger(true);
    root.AddComponent<RigidBody>().setKinematic(true);
    auto& p = root.AddComponent<GenericProjectile>();
    p.ContactsUntillDestroyed = 1;
    root.AddComponent<ProjectilePropogator>().Speed = 30;
    root.AddComponent<TimedDestroy>().t = 1;
    root.AddComponent<ShotCounter>();
    return t;
}

// The run manager for `player` and n enemies on a grid beside it, pushing toward it, too tough to die.
void AddHorde(Engine& engine, PlayerController& player, int n) {
    auto& run = engine.CreateObject("Run").AddComponent<LevelManager>();
    run.player = &player;
    run.terrainLayerMask = LayerMask::Of(kGroundLayer);
    for (int i = 0; i < n; ++i) {
        SceneObject& o = engine.CreateObject("Enemy");
        o.setLayer(kEnemyLayer);
        o.setTag("Enemy");
        const Vec3 at = GridPosition(i, n, 1.2f);
        o.transform().setPosition({at.x + kPlayerAt.x + 2, at.y, at.z + kPlayerAt.z + 2});
        RigidBody& body = CrowdBody(o);
        auto& enemy = o.AddComponent<EnemyController>();
        enemy.rigidbody = &body;
        enemy.speed = bench::kCrowdPush / kStep;
        auto& hc = o.AddComponent<HealthController>();
        hc.MaxHP = 1e9f;
        enemy.healthController = &hc;
    }
}

struct WeaponCrowd {
    Engine engine;
    Span span;
    std::vector<wep_TargetFinder*> finders;

    WeaponCrowd(int n, bool weapons) {
        engine.time().fixedDeltaTime = kStep;
        CheapCrowdWorld();
        PhysicsWorld& world = PhysicsWorld::Get();
        world.SetLayerCollision(kBulletLayer, kGroundLayer, false);
        world.SetLayerCollision(kBulletLayer, kBulletLayer, false);
        auto& ground = engine.CreateObject("Ground");
        ground.setLayer(kGroundLayer);
        ground.AddComponent<PlaneCollider>();

        auto& p = engine.CreateObject("Player");
        p.transform().setPosition(kPlayerAt);
        if (weapons) {
            p.AddComponent<SpanStart>().span = &span;
            auto bullet = BulletTemplate();
            const float ranges[] = {6, 10, 15};
            for (int i = 0; i < 3; ++i) {
                auto& w = engine.CreateObject("Weapon", &p.transform());
                w.transform().setLocalRotation(Quat::Euler(0, 120.0f * static_cast<float>(i), 0));
                auto& muzzle = engine.CreateObject("Muzzle", &w.transform());
                muzzle.transform().setLocalPosition({0, 0.5f, 0.6f});
                auto& finder = w.AddComponent<wep_TargetFinder>();
                finder.FindInRange = true;
                finder.Range = ranges[i];
                finders.push_back(&finder);
                auto& gun = w.AddComponent<wep_GenericBulletShooter>();
                gun.Targetfinder = &finder;
                gun.ProjectilePrefab = bullet;
                gun.MuzzleObject = &muzzle;
                gun.autoaimInSector = 120;
                gun.StartContactDamage = 1;
                gun.Cooldown = 0.3f;
                gun.Interval = 0.05f;
                gun.StartProjectileCount = i == 2 ? 5 : 3;
                gun.isSalvo = i == 2;
                gun.SalvoBulletAngle = 8;
            }
            p.AddComponent<SpanEnd>().span = &span;
        }
        auto& player = p.AddComponent<PlayerController>();
        auto& playerHealth = p.AddComponent<HealthController>();
        playerHealth.MaxHP = 1e9f;
        player.healthController = &playerHealth;

        AddHorde(engine, player, n);
    }
    void Step() { engine.Frame(kStep); }
};

struct Result {
    double frameMs = 0, weaponMs = 0, allocations = 0, weaponAllocations = 0, listed = 0, shots = 0;
    double quietAllocations = 0, shotAllocations = 0;
};

Result Measure(int n, bool weapons) {
    WeaponCrowd c(n, weapons);
    for (int i = 0; i < kWarmup; ++i) c.Step();
    std::vector<double> frame, weapon;
    frame.reserve(kMeasured);
    weapon.reserve(kMeasured);
    long weaponAllocations = 0;
    const long shotsBefore = ShotCounter::created;
    const long before = bench::Allocations();
    long quietAllocations = 0;  // in frames where no bullet was created
    int quietFrames = 0;
    for (int i = 0; i < kMeasured; ++i) {
        const long shotsThen = ShotCounter::created;
        frame.push_back(TimeMs([&] { c.Step(); }));
        weapon.push_back(c.span.ms);
        weaponAllocations += c.span.allocations;
        if (ShotCounter::created == shotsThen) {
            quietAllocations += c.span.allocations;
            ++quietFrames;
        }
    }
    Result r;
    r.allocations = static_cast<double>(bench::Allocations() - before) / kMeasured;
    r.shots = static_cast<double>(ShotCounter::created - shotsBefore) / kMeasured;
    r.frameMs = Median(frame);
    r.weaponMs = weapons ? Median(weapon) : 0;
    r.weaponAllocations = static_cast<double>(weaponAllocations) / kMeasured;
    r.quietAllocations = quietFrames ? static_cast<double>(quietAllocations) / quietFrames : 0;
    r.shotAllocations = r.shots > 0 ? (r.weaponAllocations - r.quietAllocations) / r.shots : 0;
    for (const wep_TargetFinder* f : c.finders) r.listed += static_cast<double>(f->Targets.size());
    if (!c.finders.empty()) r.listed /= static_cast<double>(c.finders.size());
    return r;
}

// --- The shipped families ---------------------------------------------------------------------------

constexpr int kFamilyWarmup = 180;  // the rings out, pools down, shells and bolts in the air
constexpr int kFamilyMeasured = 240;

struct FamilyCrowd {
    Engine engine;
    std::vector<uint64_t> objects, previous;  // identities of the scene's objects after a frame

    FamilyCrowd(int n, const std::vector<TemplateRef>& items) {
        engine.time().fixedDeltaTime = kStep;
        CheapCrowdWorld();
        arena::SetUpLayers(PhysicsWorld::Get());
        auto& ground = engine.CreateObject("Ground");
        ground.setLayer(kGroundLayer);
        ground.AddComponent<PlaneCollider>();

        auto& p = engine.CreateObject("Player");
        p.setLayer(arena::kPlayerLayer);
        p.transform().setPosition({kPlayerAt.x, 0, kPlayerAt.z});
        auto& player = p.AddComponent<PlayerController>();
        auto& playerHealth = p.AddComponent<HealthController>();
        playerHealth.MaxHP = 1e9f;
        playerHealth.currentHP = 1e9f;
        player.healthController = &playerHealth;
        for (const TemplateRef& item : items) engine.Instantiate(*item, &p.transform());

        AddHorde(engine, player, n);
    }
    void Step() { engine.Frame(kStep); }
    // True when the scene's objects changed since the last call: one appeared or one went (outside the
    // measured frames).
    bool ObjectsChanged() {
        objects.clear();
        engine.ForEachObject(
            [&](SceneObject& o) {
                objects.push_back(uint64_t{o.handleSlot()} << 32 | o.handleGeneration());
                return true;
            },
            true);
        std::sort(objects.begin(), objects.end());
        const bool changed = objects != previous;
        std::swap(objects, previous);
        return changed;
    }
};

struct FamilyResult {
    double simMs = 0;
    double quietAllocations = 0;  // mean over frames in which no object was made or went
    int quietFrames = 0;
    double objectsPerFrame = 0;
};

FamilyResult MeasureFamilies(int n, const std::vector<TemplateRef>& items) {
    FamilyCrowd c(n, items);
    for (int i = 0; i < kFamilyWarmup; ++i) c.Step();
    c.ObjectsChanged();
    std::vector<double> frame;
    frame.reserve(kFamilyMeasured);
    long quiet = 0;
    bool changedBefore = true;
    FamilyResult r;
    for (int i = 0; i < kFamilyMeasured; ++i) {
        const long before = bench::Allocations();
        frame.push_back(TimeMs([&] { c.Step(); }));
        const long made = bench::Allocations() - before;
        // The physics builds a new object's body at the next step: a frame after a change is not steady.
        const bool changed = c.ObjectsChanged();
        const bool steady = !changed && !changedBefore;
        changedBefore = changed;
        if (steady) {
            quiet += made;
            ++r.quietFrames;
        }
    }
    r.simMs = Median(frame);
    r.quietAllocations = r.quietFrames > 0 ? static_cast<double>(quiet) / r.quietFrames : 0;
    return r;
}

bool FamilyBench() {
    RegisterGameTypes();
    AssetLibrary library;
    std::vector<TemplateRef> items;
    for (const char* item : {"Pistol5", "Blades5", "Mortar5", "Toxin5", "Wand5", "Boomerang5"}) {
        TemplateRef t = library.LoadTemplate(std::string("weapons/templates/") + item + ".json");
        if (!t) {
            std::fprintf(stderr, "bench_weapons: %s\n", library.lastError().ToString().c_str());
            return false;
        }
        items.push_back(std::move(t));
    }
    constexpr int n = 2000;
    const FamilyResult all = MeasureFamilies(n, items);
    const FamilyResult alone = MeasureFamilies(n, {items.front()});
    const FamilyResult horde = MeasureFamilies(n, {});
    std::printf(
        "weapons N=%d families=%zu sim_ms_per_frame=%.3f allocations_per_steady_frame=%.2f "
        "steady_frames=%d\n",
        n, items.size(), all.simMs, all.quietAllocations, all.quietFrames);
    std::printf(
        "weapons N=%d families=1 sim_ms_per_frame=%.3f allocations_per_steady_frame=%.2f "
        "steady_frames=%d\n",
        n, alone.simMs, alone.quietAllocations, alone.quietFrames);
    // Each family beside the pistol, to show where the cost lies.
    for (size_t i = 1; i < items.size(); ++i) {
        const FamilyResult pair = MeasureFamilies(n, {items.front(), items[i]});
        std::printf("weapons N=%d with=%s sim_ms_per_frame=%.3f allocations_per_steady_frame=%.2f\n", n,
                    items[i]->root().name().c_str(), pair.simMs, pair.quietAllocations);
    }
    std::printf("weapons N=%d families=0 sim_ms_per_frame=%.3f allocations_per_steady_frame=%.2f\n", n,
                horde.simMs, horde.quietAllocations);
    std::printf(
        "weapons N=%d families_vs_shooter_alone=%.2f target=1.30 "
        "weapon_allocations_per_steady_frame=%.2f target=0\n",
        n, alone.simMs > 0 ? all.simMs / alone.simMs : 0.0, all.quietAllocations - horde.quietAllocations);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main() {
    // The run manager loads and saves the player's record: keep it out of the user's data.
    const auto data =
        std::filesystem::temp_directory_path() / ("arena-bench-weapons-" + std::to_string(::getpid()));
    DataFolder::SetOverride(data);
    PreferenceStore::ReopenShared();
    for (int n : {500, 2000}) {
        const Result with = Measure(n, true);
        const Result without = Measure(n, false);
        std::printf(
            "weapons N=%d weapon_ms=%.3f frame_ms=%.3f frame_ms_no_weapons=%.3f "
            "weapon_allocations_per_frame=%.2f "
            "weapon_allocations_without_shots=%.2f allocations_per_shot=%.1f allocations_per_frame=%.2f "
            "shots_per_frame=%.2f listed_per_finder=%.0f\n",
            n, with.weaponMs, with.frameMs, without.frameMs, with.weaponAllocations, with.quietAllocations,
            with.shotAllocations, with.allocations, with.shots, with.listed);
        std::fflush(stdout);
    }
    const bool families = FamilyBench();
    DataFolder::SetOverride({});
    std::filesystem::remove_all(data);
    return families ? 0 : 1;
}
