// A wave spawner that drops a whole ring of enemies around the player every `interval` seconds: a
// radius drawn from SpawnDistanceMinMax, as many enemies as fit on the ring UnitDistance apart
// (rounded down), spaced evenly about BaseUp starting one step around from the world's forward
// direction flattened onto the spawn plane, each facing the ring's centre.
//
// The countdown starts at 0, so the first ring comes in the first active frame; the countdown carries
// its overshoot over (BaseSpawner::DueBatches), so a long frame can bring more than one ring.
// SpawnLimit counts rings (-1: no limit), empty rings included; once reached, and while the player is
// absent, the countdown keeps running and nothing spawns. Deactivating the object pauses the countdown
// and keeps the count.
#pragma once

#include "engine/core/Vec2.h"
#include "game/enemies/BaseSpawner.h"

class CircularSpawner : public BaseSpawner {
public:
    eng::Vec2 SpawnDistanceMinMax;
    float interval = 0;
    float UnitDistance = 1;
    int SpawnLimit = -1;

    CircularSpawner() = default;
    CircularSpawner(const CircularSpawner&) = default;

    int spawnedCount() const { return spawned; }

    // How many enemies a ring of radius R holds at UnitDistance apart (0 for a spacing of 0 or less).
    int RingCount(float R) const;

    static void Describe(eng::TypeInfo<CircularSpawner>& t);

protected:
    void OnUpdate() override;

private:
    void SpawnRing();

    int spawned = 0;
    float _intrvl = 0;
};
