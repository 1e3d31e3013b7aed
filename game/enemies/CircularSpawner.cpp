/*
 * Surrounds the player with rings of enemies on a timer. Each update turns elapsed time into due
 * rings; each ring draws a radius, derives its head count from the circumference and steps a
 * direction around the centre, leaving the budget and the ground placement to the base class's
 * SpawnEnemy.
 */
#include "game/enemies/CircularSpawner.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr double kMaxRing = 1 << 20;  // a guard against absurd radii, far beyond any arena
}  // namespace

void CircularSpawner::Describe(eng::TypeInfo<CircularSpawner>& t) {
    t.Base<BaseSpawner>();
    t.Field("SpawnDistanceMinMax", &CircularSpawner::SpawnDistanceMinMax, eng::Rule().AtLeast(0).Ordered());
    t.Field("interval", &CircularSpawner::interval, eng::Rule().AtLeast(0.01));
    t.Field("UnitDistance", &CircularSpawner::UnitDistance, eng::Rule().Above(0));
    t.Field("SpawnLimit", &CircularSpawner::SpawnLimit, eng::Rule().AtLeast(-1));  // -1: no limit
}

// A radius of 5 at a spacing of 2 gives 31.4 / 2 = 15.7, so 15 enemies.
int CircularSpawner::RingCount(float R) const {
    if (!(UnitDistance > 0)) return 0;
    const double n = std::floor(static_cast<double>(R * kPi * 2 / UnitDistance));
    if (!(n > 0)) return 0;
    return static_cast<int>(std::min(n, kMaxRing));
}

void CircularSpawner::OnUpdate() {
    const int rings = DueBatches(_intrvl, interval, eng::Time::deltaTime());
    if (rings == 0 || !Plr) return;  // no one to surround: as if idle
    for (int r = 0; r < rings; ++r) {
        if (SpawnLimit != -1 && spawned >= SpawnLimit) return;
        // Counted before the ring is built, so a ring cut short or refused by the budget uses up
        // the limit too.
        ++spawned;
        SpawnRing();
    }
}

void CircularSpawner::SpawnRing() {
    const float R = eng::Random::Range(SpawnDistanceMinMax.x, SpawnDistanceMinMax.y);
    const int count = RingCount(R);
    if (count <= 0) return;  // too small a ring for one spacing: it still counted
    // With BaseUp along y the sum (0, 1, 1) flattens to (0, 0, 1). The added y part keeps the
    // direction from vanishing when BaseUp points along z.
    eng::Vec3 d = Normalize(Project(eng::Vec3{0, 1, 0} + eng::Vec3{0, 0, 1}));
    const eng::Quat step = eng::Quat::Euler(BaseUp * (360.0f / static_cast<float>(count)));
    for (int i = 0; i < count; ++i) {
        d = step * d;
        const eng::TemplateRef* prefab = PickPrefab();
        if (prefab == nullptr) return;
        SpawnEnemy(*prefab, d * R, eng::Quat::LookRotation(-d, BaseUp));
    }
}
