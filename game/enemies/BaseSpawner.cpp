/*
 * Shared groundwork for wave spawners: elapsed time becomes a number of due batches, a template is
 * picked, and one enemy is placed at an offset from the player. The player and the budget manager
 * are looked up on the first frame and kept as handles, which each spawn tests again. A spawn
 * passes the player and template check, then the budget, then the ground cast, and only then
 * creates the object.
 */
#include "game/enemies/BaseSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/enemies/SpawnersManager.h"
#include "game/player/PlayerController.h"

void BaseSpawner::Describe(eng::TypeInfo<BaseSpawner>& t) {
    t.Field("SpawnedPrefabs", &BaseSpawner::SpawnedPrefabs);
    t.Field("BaseUp", &BaseSpawner::BaseUp);
    t.Field("StartPos", &BaseSpawner::StartPos);
    t.Field("Plr", &BaseSpawner::Plr);
    t.Field("GroundLayer", &BaseSpawner::GroundLayer);
    t.Method("FindPlayer", &BaseSpawner::FindPlayer);
}

void BaseSpawner::OnFirstFrame() {
    FindPlayer();
    budget_ = GetComponentInParent<SpawnersManager>();
    if (!budget_) budget_ = eng::Engine::Current().FindFirst<SpawnersManager>(true);
}

void BaseSpawner::FindPlayer() {
    PlayerController* p = eng::Engine::Current().FindFirst<PlayerController>();
    Plr = p != nullptr ? &p->object() : nullptr;
}

int BaseSpawner::DueBatches(float& countdown, float interval, float dt) {
    countdown -= dt;
    if (!(countdown < 0)) return 0;
    // Adding an interval of 0 or less would never lift the countdown, so this case stays out of
    // the loop.
    if (!(interval > 0)) {
        countdown = interval;
        return 1;
    }
    int due = 0;
    while (countdown < 0 && due < kMaxBatchesPerFrame) {
        countdown += interval;
        ++due;
    }
    // Still negative after the cap: a fresh interval drops the backlog instead of passing it to
    // later frames.
    if (countdown < 0) countdown = interval;
    return due;
}

eng::Vec3 BaseSpawner::Project(const eng::Vec3& v) const {
    // Dividing by the squared length lets BaseUp have any non-zero length: (3, 4, 0) with BaseUp
    // (0, 2, 0) gives (3, 0, 0).
    const float nn = eng::Vec3::Dot(BaseUp, BaseUp);
    if (nn == 0) return v;
    return v - BaseUp * (eng::Vec3::Dot(v, BaseUp) / nn);
}

eng::Vec3 BaseSpawner::Normalize(const eng::Vec3& v) {
    const float len = v.magnitude();
    return len > 1e-5f ? v / len : eng::Vec3::zero();
}

const eng::TemplateRef* BaseSpawner::PickPrefab() {
    if (SpawnedPrefabs.empty()) {
        if (!reportedEmpty_) {
            reportedEmpty_ = true;
            eng::Log::Warning("Spawner '" + object().name() +
                              "': SpawnedPrefabs is empty, nothing is spawned");
        }
        return nullptr;
    }
    const int i = eng::Random::Range(0, static_cast<int>(SpawnedPrefabs.size()));
    return &SpawnedPrefabs[static_cast<size_t>(i)];
}

eng::SceneObject* BaseSpawner::SpawnEnemy(const eng::TemplateRef& prefab, const eng::Vec3& Pos,
                                          const eng::Quat& Rot) {
    const eng::SceneObject* player = Plr.get();
    if (player == nullptr || !prefab) return nullptr;
    if (SpawnersManager* budget = budget_.get();
        budget != nullptr && !budget->MakeRoomFor(*prefab, player->transform().position()))
        return nullptr;
    const eng::Vec3 c = Project(player->transform().position());
    // The spot is found before the enemy exists, so that the cast never meets the new enemy itself.
    const eng::Vec3 from = c + Pos + eng::Vec3{0, kRayHeight, 0};
    const auto hit = eng::PhysicsWorld::Get().Raycast(from, {0, -1, 0}, kRayLength, GroundLayer,
                                                      eng::TriggerOption::Ignore);
    // A hit point already contains the offset and the player's position, so only StartPos is added
    // to it.
    const eng::Vec3 at = hit ? StartPos + hit->point : StartPos + Pos + c;
    return eng::Engine::Current().Instantiate(*prefab, at, Rot);
}
