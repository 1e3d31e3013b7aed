/*
 * Listens to a character's damage events and, at the first one that finds its health gone, casts a
 * ray to the ground and places a pool there. The subscription lasts from the first frame until
 * this component is destroyed.
 */
#include "game/effects/BloodPoolOnDeath.h"

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/effects/LevelQualitySettings.h"

void BloodPoolOnDeath::OnFirstFrame() {
    // A health controller set in content wins; otherwise the search goes up through the parents.
    if (!MyHealth) MyHealth = GetComponentInParent<HealthController>();
    if (HealthController* h = MyHealth.get()) {
        h->OnDamaged.Add(this, &BloodPoolOnDeath::DamageTaken);
        subscribed_ = true;
    }
}

void BloodPoolOnDeath::OnDestroyed() {
    if (!subscribed_) return;
    if (HealthController* h = MyHealth.get()) h->OnDamaged.Remove(this, &BloodPoolOnDeath::DamageTaken);
    subscribed_ = false;
}

void BloodPoolOnDeath::DamageTaken() {
    HealthController* h = MyHealth.get();
    // Damage that leaves some health is ignored and does not use up the attempt.
    if (h == nullptr || h->GetHealthPercent() > 0 || spawned) return;
    spawned = true;  // one attempt, hit or miss
    const eng::Transform& t = transform();
    // Starting a unit higher keeps the ray's origin above the floor when the object's own position
    // lies on it.
    const auto hit = eng::PhysicsWorld::Get().Raycast(t.position() + eng::Vec3::up(), eng::Vec3::down(), 50,
                                                      GroundLayer, eng::TriggerOption::Ignore);
    if (!hit || !PoolPrefab) return;
    // For a character facing (1, 0, 0) and a hit at (5, 0, 5), the pool lies at x = 4.3, z = 5 and
    // a height between 0 and 0.1.
    const eng::Vec3 at = hit->point + eng::Vec3::up() * eng::Random::Range(0.0f, 0.1f) - t.forward() * 0.7f;
    eng::SceneObject* pool = eng::Engine::Current().Instantiate(
        *PoolPrefab, at, eng::Quat::LookRotation(-t.forward(), eng::Vec3::up()));
    if (pool == nullptr) return;
    if (LevelQualitySettings* budget = LevelQualitySettings::Instance())
        if (ObjectLimitPool* blood = budget->BloodPool.get()) blood->AddToPool(pool, budget->BloodLifetime);
}

void BloodPoolOnDeath::Describe(eng::TypeInfo<BloodPoolOnDeath>& t) {
    t.Field("GroundLayer", &BloodPoolOnDeath::GroundLayer);
    t.Field("PoolPrefab", &BloodPoolOnDeath::PoolPrefab);
    t.Field("MyHealth", &BloodPoolOnDeath::MyHealth);
}
