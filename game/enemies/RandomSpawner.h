// A wave spawner that drops CountPerSpawn enemies every `interval` seconds, each at a random bearing
// on the spawn plane and a distance drawn from SpawnDistanceMinMax. The bearing is a point of the
// cube [-1, 1]^3 flattened and normalized, so diagonal bearings come up more often than others.
//
// The countdown starts at 0, so the first batch comes in the first active frame; it carries its
// overshoot over (BaseSpawner::DueBatches), so a long frame can bring more than one batch. SpawnLimit
// counts single enemies (-1: no limit): a batch that would pass it is cut short. Once it is reached,
// and while the player is absent, the countdown keeps running and nothing spawns.
#pragma once

#include "engine/core/Vec2.h"
#include "game/enemies/BaseSpawner.h"

class RandomSpawner : public BaseSpawner {
public:
    eng::Vec2 SpawnDistanceMinMax;
    float interval = 0;
    int CountPerSpawn = 1;
    int SpawnLimit = -1;

    RandomSpawner() = default;
    RandomSpawner(const RandomSpawner&) = default;

    int spawnedCount() const { return spawned; }

    static void Describe(eng::TypeInfo<RandomSpawner>& t);

protected:
    void OnUpdate() override;

private:
    void SpawnBatch();

    int spawned = 0;
    float _intrvl = 0;
};
