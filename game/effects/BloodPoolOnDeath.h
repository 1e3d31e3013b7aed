// Drops one blood pool under a character when a damage event leaves it without health: a ray from
// one unit above this object straight down (at most 50 units, ground layers only, triggers ignored)
// finds the ground, and the pool lies 0.7 units behind the character, lifted 0 to 0.1 units, facing
// backwards. One attempt only: over a gap nothing is made, and nothing is tried again. The pool goes
// to the effect budget's blood register (when the scene has one) for BloodLifetime seconds.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}

class BloodPoolOnDeath final : public eng::Component {
public:
    eng::LayerMask GroundLayer = eng::LayerMask::All();
    eng::TemplateRef PoolPrefab;
    eng::Handle<HealthController> MyHealth;
    bool spawned = false;

    BloodPoolOnDeath() = default;
    BloodPoolOnDeath(const BloodPoolOnDeath& other)
        : Component(other),
          GroundLayer(other.GroundLayer),
          PoolPrefab(other.PoolPrefab),
          MyHealth(other.MyHealth) {}

    void DamageTaken();

    static void Describe(eng::TypeInfo<BloodPoolOnDeath>& t);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    bool subscribed_ = false;
};
