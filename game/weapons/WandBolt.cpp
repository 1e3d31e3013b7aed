/*
 * Flies the bolt and turns its first valid contact into a single hit. Solid and trigger contacts
 * both go through Touched, which filters them, marks the bolt spent, deals the damage under the
 * stored credit id, then shows the effect and removes the bolt.
 */
#include "game/weapons/WandBolt.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/run/HealthController.h"
#include "game/weapons/WeaponCredit.h"

void WandBolt::Describe(eng::TypeInfo<WandBolt>& t) {
    t.Field("speed", &WandBolt::speed);
    t.Field("ExplosionEffect", &WandBolt::ExplosionEffect);
    t.Field("dmg", &WandBolt::dmg, eng::Rule().AtLeast(0));
}

void WandBolt::OnFirstFrame() {
    eng::Engine::Current().Destroy(object(), kLifetime);
}

void WandBolt::OnUpdate() {
    eng::Transform& t = transform();
    // The bolt's rotation is applied twice on purpose: forward already includes it. With forward
    // at world up, local is (0, speed × dt, 0), and rotating that gives the bolt's own up axis,
    // the one aimed at the target. Adding local directly would send the bolt straight up.
    const eng::Vec3 local = t.forward() * (speed * eng::Time::deltaTime());
    t.setPosition(t.position() + t.rotation() * local);
}

void WandBolt::OnCollisionEnter(const eng::Collision& collision) {
    Touched(collision.object);
}

void WandBolt::OnTriggerEnter(eng::Collider& other) {
    Touched(&other.object());
}

void WandBolt::Touched(eng::SceneObject* other) {
    // A rejected contact leaves spent_ false, so the bolt can still hit a later enemy.
    if (spent_ || other == nullptr || !other->CompareTag("Enemy")) return;
    HealthController* health = other->GetComponent<HealthController>();
    if (health == nullptr) return;
    spent_ = true;  // one hit: a second contact in the same step finds the bolt already spent
    WeaponCredit::Damage(*health, dmg, creditId);
    eng::Engine& engine = eng::Engine::Current();
    if (ExplosionEffect) {
        if (eng::SceneObject* fx =
                engine.Instantiate(*ExplosionEffect, transform().position(), eng::Quat::identity()))
            engine.Destroy(fx, kEffectLifetime);
    }
    engine.Destroy(object());
}
