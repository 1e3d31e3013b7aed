/*
 * Turns elapsed time into batches of enemies. Each frame the countdown yields the batches that are
 * due, and each batch draws a bearing, a distance and a prefab per enemy, then leaves creation to
 * SpawnEnemy. The running total `spawned` is shared by all batches and is what SpawnLimit is held
 * against.
 */
#include "game/enemies/RandomSpawner.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void RandomSpawner::Describe(eng::TypeInfo<RandomSpawner>& t) {
    t.Base<BaseSpawner>();
    t.Field("SpawnDistanceMinMax", &RandomSpawner::SpawnDistanceMinMax, eng::Rule().AtLeast(0).Ordered());
    // Below a hundredth of a second a spawner would fire every frame.
    t.Field("interval", &RandomSpawner::interval, eng::Rule().AtLeast(0.01));
    t.Field("CountPerSpawn", &RandomSpawner::CountPerSpawn, eng::Rule().Between(0, 1000));
    t.Field("SpawnLimit", &RandomSpawner::SpawnLimit, eng::Rule().AtLeast(-1));  // -1: no limit
}

void RandomSpawner::OnUpdate() {
    const int batches = DueBatches(_intrvl, interval, eng::Time::deltaTime());
    if (batches == 0 || !Plr) return;  // no one to spawn around: as if idle
    for (int b = 0; b < batches; ++b) SpawnBatch();
}

void RandomSpawner::SpawnBatch() {
    for (int i = 0; i < CountPerSpawn; ++i) {
        // With SpawnLimit 10 and CountPerSpawn 4 the batches bring 4, 4 and 2: in the third,
        // `spawned` reaches 10 after two turns and the other two are skipped.
        if (SpawnLimit != -1 && spawned >= SpawnLimit) continue;
        ++spawned;
        eng::Vec3 v;
        v.x = eng::Random::Range(-1.0f, 1.0f);
        v.y = eng::Random::Range(-1.0f, 1.0f);
        v.z = eng::Random::Range(-1.0f, 1.0f);
        v = Normalize(Project(v));
        const float dist = eng::Random::Range(SpawnDistanceMinMax.x, SpawnDistanceMinMax.y);
        const eng::TemplateRef* prefab = PickPrefab();
        if (prefab == nullptr) continue;
        SpawnEnemy(*prefab, v * dist, eng::Quat::identity());
    }
}
