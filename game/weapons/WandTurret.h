// A self-contained turret outside the generic families: its own level (levelOfGun, 0 to maxLevel) sets
// its cooldown, bolt damage and bolts per burst by linear interpolation between the Min (level 0) and
// Max (level 10) values; higher levels give the level-10 values, bolt counts are truncated toward zero.
//
// While enabled it runs one shooting sequence (game time): a burst of countOfBolts bolts,
// timeBetweenBolts apart and starting at once, then timeBetweenBolts and cooldown before the next
// burst. Each bolt (Shoot) goes at the enemy of EnemyController::enemies nearest to the turret (ties:
// the earlier registered) when it is strictly within attackRadius; otherwise that bolt is skipped and
// the burst runs on. It checks no team and no health. A bolt starts at the turret's position + offset
// (world axes), its forward along world up and its up axis toward the target, and carries the current
// dmg. Disabling the turret stops its sequence; enabling it again starts a fresh burst at once. A level
// change is seen at the next count or cooldown.
//
// Nothing in the turret raises its level: WandTurretLeveler does (one per item level of the wand).
// A turret inside a loadout credits its bolts' kills to its item. Without a bolt template it fires
// nothing (one log line, the first time). Shooting allocates nothing beyond the bolts it creates.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Sequence.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class WandTurret final : public eng::Component {
public:
    static constexpr float maxLevel = 10;

    eng::TemplateRef boltPrefab;  // a template with a WandBolt on its root
    float cooldownMin = 0;
    float cooldownMax = 0;
    float damageMin = 0;
    float damageMax = 0;
    int countOfBoltsMin = 0;
    int countOfBoltsMax = 0;
    float timeBetweenBolts = 0.5f;
    float attackRadius = 30;
    float levelOfGun = 0;
    eng::Vec3 offset{0, 1, 0};

    WandTurret() = default;
    WandTurret(const WandTurret& o)
        : Component(o),
          boltPrefab(o.boltPrefab),
          cooldownMin(o.cooldownMin),
          cooldownMax(o.cooldownMax),
          damageMin(o.damageMin),
          damageMax(o.damageMax),
          countOfBoltsMin(o.countOfBoltsMin),
          countOfBoltsMax(o.countOfBoltsMax),
          timeBetweenBolts(o.timeBetweenBolts),
          attackRadius(o.attackRadius),
          levelOfGun(o.levelOfGun),
          offset(o.offset) {}

    float cooldown() const;
    float dmg() const;
    int countOfBolts() const;

    // levelOfGun + 1, without an upper cap (the interpolation clamps).
    void IncreaseLevelOfTurret();
    // Fires at most one bolt at the nearest enemy within attackRadius.
    void Shoot();

    static void Describe(eng::TypeInfo<WandTurret>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Progress() const;  // levelOfGun / maxLevel clamped to [0, 1]
    eng::Sequence Shooting();

    eng::SequenceHandle shooting_;
    int creditId_ = -1;
    bool reportedBroken_ = false;
};
