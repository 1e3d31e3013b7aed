// The wand turret's bolt. Every frame it moves by its own forward direction (world axes) × speed ×
// frame time taken as a displacement in its own local axes, which for a bolt the turret oriented
// (forward up, up toward the target) is a straight horizontal flight toward where the target stood;
// it does not home. On touching an object tagged "Enemy" that carries a HealthController it deals
// dmg, shows ExplosionEffect there for 2 seconds (when set) and is destroyed; anything else it touches
// changes nothing. It is destroyed 4 seconds after its first frame whatever happens.
//
// Its collider may be solid (collision events) or a trigger (trigger events): both are handled alike,
// so a bolt on a layer that only touches enemies can fly through a crowd that keeps no contacts.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
class SceneObject;
}  // namespace eng

class WandBolt final : public eng::Component {
public:
    static constexpr float kLifetime = 4;
    static constexpr float kEffectLifetime = 2;

    float speed = 0;
    eng::TemplateRef ExplosionEffect;
    float dmg = 0;
    int creditId = -1;  // the loadout item its kill counts for (set by the turret)

    WandBolt() = default;
    WandBolt(const WandBolt&) = default;

    static void Describe(eng::TypeInfo<WandBolt>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;

private:
    void Touched(eng::SceneObject* other);

    bool spent_ = false;
};
