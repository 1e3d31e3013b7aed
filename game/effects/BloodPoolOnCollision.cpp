/*
 * Turns hard ground contacts into blood pools. A root spreads copies of itself over the rigid
 * bodies below it on the first frame; after that each component handles its own object's
 * collisions and counts down its own cooldown. Created pools are passed to the scene's effect
 * budget.
 */
#include "game/effects/BloodPoolOnCollision.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/effects/LevelQualitySettings.h"

void BloodPoolOnCollision::OnFirstFrame() {
    if (!itsRoot) return;
    Rs.clear();
    for (eng::RigidBody* rb : object().GetComponentsInChildren<eng::RigidBody>()) {
        Rs.emplace_back(rb);
        auto& copy = rb->object().AddComponent<BloodPoolOnCollision>();
        // Makes the copy return at the top of its own first frame; otherwise each copy would
        // install further copies.
        copy.itsRoot = false;
        copy.PoolsPrefabs = PoolsPrefabs;
        copy.speedLimit = speedLimit;
        copy.GroundLayer = GroundLayer;
    }
}

void BloodPoolOnCollision::OnUpdate() {
    if (_cd > 0) _cd -= eng::Time::deltaTime();
}

void BloodPoolOnCollision::OnCollisionEnter(const eng::Collision& collision) {
    // A speed equal to the limit makes no pool, and the negated test also turns away a NaN.
    if (!(collision.relativeVelocity.magnitude() > speedLimit)) return;
    const eng::Collider* other = collision.collider;
    if (other == nullptr || !GroundLayer.Contains(other->object().layer()) || _cd > 0) return;
    // The second starts before the checks below, so a hit that finds no template or contact point
    // still uses it up.
    _cd = 1;
    if (PoolsPrefabs.empty() || collision.contactCount < 1) return;
    // The integer range leaves out its upper end: three templates give index 0, 1 or 2.
    const eng::TemplateRef& pick =
        PoolsPrefabs[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(PoolsPrefabs.size())))];
    if (!pick) return;
    const float a = eng::Random::Range(-1.0f, 1.0f);
    const float b = eng::Random::Range(-1.0f, 1.0f);
    eng::Vec3 heading = eng::Vec3::forward() * a + eng::Vec3::right() * b;
    // Two draws near zero would leave LookRotation without a direction.
    if (heading.sqrMagnitude() < 1e-12f) heading = eng::Vec3::forward();
    eng::SceneObject* pool = eng::Engine::Current().Instantiate(
        *pick, collision.GetContact(0).point, eng::Quat::LookRotation(heading, eng::Vec3::up()));
    if (pool == nullptr) return;
    if (LevelQualitySettings* budget = LevelQualitySettings::Instance())
        if (ObjectLimitPool* blood = budget->BloodPool.get()) blood->AddToPool(pool, budget->BloodLifetime);
}

void BloodPoolOnCollision::Describe(eng::TypeInfo<BloodPoolOnCollision>& t) {
    t.Field("PoolsPrefabs", &BloodPoolOnCollision::PoolsPrefabs);
    t.Field("speedLimit", &BloodPoolOnCollision::speedLimit);
    t.Field("itsRoot", &BloodPoolOnCollision::itsRoot);
    t.Field("GroundLayer", &BloodPoolOnCollision::GroundLayer);
}
