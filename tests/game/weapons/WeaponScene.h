// Builders for the weapon tests: characters (an enemy or a carrier: a character component and health,
// optionally a capsule body without gravity), object templates for projectiles, and a lookup of the
// objects a weapon made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/enemies/EnemyController.h"
#include "game/run/Character_Base.h"
#include "game/run/HealthController.h"
#include "game/weapons/GenericProjectile.h"
#include "tests/support/TestScene.h"

namespace weapon_test {

// A character that is not an enemy (a carrier, or the player's stand-in).
class Dummy : public Character_Base {
public:
    Dummy() = default;
    Dummy(const Dummy&) = default;
};

enum class Body { None, Kinematic, Dynamic };

// An enemy (registered in EnemyController::enemies) with health at a position.
inline HealthController& Enemy(eng::test::TestScene& scene, eng::Vec3 at, int team = 1,
                               Body body = Body::None, const std::string& name = "Enemy") {
    auto& o = scene.Create(name);
    o.transform().setPosition(at);
    auto& enemy = o.AddComponent<EnemyController>();
    if (body != Body::None) {
        o.AddComponent<eng::CapsuleCollider>(0.4f, 1.8f);
        auto& rb = o.AddComponent<eng::RigidBody>();
        rb.setUseGravity(false);
        rb.setKinematic(body == Body::Kinematic);
        enemy.rigidbody = &rb;
    }
    auto& hc = o.AddComponent<HealthController>();
    hc.team = team;
    enemy.healthController = &hc;
    return hc;
}

// A non-enemy character with health.
inline HealthController& Carrier(eng::test::TestScene& scene, eng::Vec3 at = {}, int team = 0,
                                 const std::string& name = "Carrier") {
    auto& o = scene.Create(name);
    o.transform().setPosition(at);
    o.AddComponent<Dummy>();
    auto& hc = o.AddComponent<HealthController>();
    hc.team = team;
    return hc;
}

// A projectile template: a GenericProjectile (unless `withProjectile` is false) on a kinematic body
// with a trigger sphere.
inline std::shared_ptr<eng::ObjectTemplate> Bullet(bool withProjectile = true, float radius = 0.2f) {
    auto t = std::make_shared<eng::ObjectTemplate>("Bullet");
    auto& root = t->root();
    root.AddComponent<eng::SphereCollider>(radius).setTrigger(true);
    root.AddComponent<eng::RigidBody>().setKinematic(true);
    if (withProjectile) root.AddComponent<GenericProjectile>();
    return t;
}

// The scene's active objects called `name`, in the engine's order.
inline std::vector<eng::SceneObject*> Named(eng::test::TestScene& scene, const std::string& name) {
    std::vector<eng::SceneObject*> out;
    scene.engine().ForEachObject([&](eng::SceneObject& o) {
        if (o.name() == name) out.push_back(&o);
        return true;
    });
    return out;
}

}  // namespace weapon_test
