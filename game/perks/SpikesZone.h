// One spike zone of the spikes perk: a trigger volume on the ground that hurts every enemy entering
// it by the perk's MainDamage, once per entry, plus the visuals the perk retracts before it removes
// the zone (its main particle system stops emitting, its scripted visual is told to stop).
//
// The zone keeps its own copy of the damage when the perk hands itself over (SetPerkData), so a zone
// that outlives its perk (the item was levelled up while the zone was out) goes on dealing it and
// never reads the gone perk. Only colliders whose own object carries an EnemyController count.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "game/perks/ScriptEffect.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class SpikesPerk;

class SpikesZone : public eng::Component {
public:
    eng::Handle<eng::ParticleSystem> mainParticleSystem;              // stopped when the zone retracts
    std::vector<eng::Handle<eng::ParticleSystem>> psLifeTimeControl;  // start lifetime = the perk's LifeTime
    eng::Handle<ScriptEffect> scriptEffect;                           // told to stop when the zone retracts
    eng::Handle<SpikesPerk> spikesPerk;                               // the perk that placed the zone
    float MainDamage = 0;                                             // copied from the perk by SetPerkData

    SpikesZone() = default;
    SpikesZone(const SpikesZone&) = default;

    // Remembers the perk and its MainDamage and sets the start lifetime of psLifeTimeControl.
    void SetPerkData(SpikesPerk& _spikesPerk);
    // Stops the main system's emission (live particles finish) and the scripted visual.
    void StopParticleSystem();

    static void Describe(eng::TypeInfo<SpikesZone>& t);

protected:
    void OnTriggerEnter(eng::Collider& other) override;
};
