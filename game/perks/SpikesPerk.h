// The spikes perk: in an endless cycle it takes a snapshot of the enemies on screen (polling every
// 0.5 s while there are none), drops up to NumberOfZones spike zones, one under each of as many
// different snapshot enemies picked at random, CooldownGeneration seconds apart (each picked enemy
// takes FirstDamage and an upward push of 800 x its mass for one physics step), leaves the zones out,
// tells them to retract max(0, LifeTime - 3.5) s after the last wait, removes them a fixed 3.5 s
// later and rests Cooldown seconds before the next cycle. All waits count scaled game time.
//
// What it decides beyond that:
//   - Enemies that left the scene since the snapshot are dropped before each pick; when none is
//     left, placement ends for this cycle as when the snapshot runs out, and the zone copy already
//     made for that pick is destroyed. Enemies that died but are still there can be picked.
//   - A zone template whose root carries no SpikesZone (or no template at all) ends the cycling for
//     good, with one log line; the perk places nothing until its object is replaced.
//   - When the perk goes (a level change replaces its object), the cycle stops; zones it left out go
//     on hurting enemies and are removed 3.5 s later instead of staying forever.
//   - A zone is placed at the run's player height (the enemy's own height without a player).
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Sequence.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class EnemyController;
class SpikesZone;

class SpikesPerk : public eng::Component {
public:
    // How long a cycle's zones stay after they are told to retract: fixed, not a designer value.
    static constexpr float kRetractTime = 3.5f;
    // The upward push on a picked enemy, per unit of its mass.
    static constexpr float kTossForce = 800;

    float LifeTime = 3;
    int NumberOfZones = 1;
    float FirstDamage = 1;
    float MainDamage = 1;
    float Cooldown = 3;
    float CooldownGeneration = 1;
    eng::TemplateRef SpikesZonePrefab;
    eng::SequenceHandle actionCoroutine;

    SpikesPerk() = default;
    SpikesPerk(const SpikesPerk& o)
        : Component(o),
          LifeTime(o.LifeTime),
          NumberOfZones(o.NumberOfZones),
          FirstDamage(o.FirstDamage),
          MainDamage(o.MainDamage),
          Cooldown(o.Cooldown),
          CooldownGeneration(o.CooldownGeneration),
          SpikesZonePrefab(o.SpikesZonePrefab) {}

    // The zones of the running cycle, in placement order (empty between cycles).
    const std::vector<eng::Handle<SpikesZone>>& cycleZones() const { return zones_; }

    static void Describe(eng::TypeInfo<SpikesPerk>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Sequence Cycle();
    // Places one zone under a random enemy of the snapshot; false when placement ends.
    bool PlaceZone(std::vector<eng::Handle<EnemyController>>& snapshot);

    std::vector<eng::Handle<SpikesZone>> zones_;
    bool broken_ = false;
};
