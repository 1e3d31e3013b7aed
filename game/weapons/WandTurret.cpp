/*
 * Turns levelOfGun into cooldown, damage and bolt count, and runs the endless firing sequence that
 * uses them. OnEnable starts the sequence and OnDisable ends it; the sequence calls Shoot once per
 * bolt, and Shoot picks a target, creates the bolt and hands it its damage and credit id. The
 * three stats are computed on every read, so a raised level needs no refresh call.
 */
#include "game/weapons/WandTurret.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyController.h"
#include "game/weapons/WandBolt.h"
#include "game/weapons/WeaponCredit.h"

void WandTurret::Describe(eng::TypeInfo<WandTurret>& t) {
    using W = WandTurret;
    t.Field("boltPrefab", &W::boltPrefab);
    t.Field("cooldownMin", &W::cooldownMin, eng::Rule().AtLeast(0));
    t.Field("cooldownMax", &W::cooldownMax, eng::Rule().AtLeast(0));
    t.Field("damageMin", &W::damageMin, eng::Rule().AtLeast(0));
    t.Field("damageMax", &W::damageMax, eng::Rule().AtLeast(0));
    t.Field("countOfBoltsMin", &W::countOfBoltsMin, eng::Rule().Between(0, 100));
    t.Field("countOfBoltsMax", &W::countOfBoltsMax, eng::Rule().Between(0, 100));
    t.Field("timeBetweenBolts", &W::timeBetweenBolts, eng::Rule().AtLeast(0));
    t.Field("attackRadius", &W::attackRadius, eng::Rule().AtLeast(0));
    t.Field("levelOfGun", &W::levelOfGun, eng::Rule().AtLeast(0));
    t.Field("offset", &W::offset);
    t.Property("cooldown", &W::cooldown);
    t.Property("dmg", &W::dmg);
    t.Property("countOfBolts", &W::countOfBolts);
}

float WandTurret::Progress() const {
    // levelOfGun has no upper cap, so the clamp keeps the stats from running past their Max
    // values: level 5 gives 0.5, level 13 gives 1.
    return std::clamp(levelOfGun / maxLevel, 0.0f, 1.0f);
}

float WandTurret::cooldown() const {
    return cooldownMin + (cooldownMax - cooldownMin) * Progress();
}

float WandTurret::dmg() const {
    return damageMin + (damageMax - damageMin) * Progress();
}

int WandTurret::countOfBolts() const {
    const float count = static_cast<float>(countOfBoltsMin) +
                        static_cast<float>(countOfBoltsMax - countOfBoltsMin) * Progress();
    // The cast drops the fraction: with 1 to 4 bolts, level 5 gives 2.5 and so 2 bolts, and the
    // full 4 come only at level 10.
    return static_cast<int>(count);
}

void WandTurret::IncreaseLevelOfTurret() {
    levelOfGun += 1;
}

void WandTurret::OnEnable() {
    shooting_ = StartSequence(Shooting());
}

void WandTurret::OnDisable() {
    StopAllSequences();
}

eng::Sequence WandTurret::Shooting() {
    for (;;) {
        if (enabled()) {
            // The count is read again before each bolt, so a level gained during a burst can
            // lengthen that same burst.
            for (int i = 0; i < countOfBolts(); ++i) {
                Shoot();
                // This wait also follows the last bolt, so the pause between bursts is
                // timeBetweenBolts + cooldown.
                co_await eng::Wait::Seconds(timeBetweenBolts);
            }
        }
        co_await eng::Wait::Seconds(cooldown());
    }
}

void WandTurret::Shoot() {
    if (EnemyController::enemies.empty()) return;
    const eng::Vec3 at = transform().position();
    // The nearest; a strict comparison keeps the earlier registered among equals.
    const EnemyController* nearest = nullptr;
    // Holds a squared distance; it means nothing until nearest is set, which is why the loop tests
    // nearest first.
    float best = 0;
    for (const EnemyController* enemy : EnemyController::enemies) {
        if (enemy == nullptr) continue;
        const float d2 = (enemy->transform().position() - at).sqrMagnitude();
        if (nearest == nullptr || d2 < best) {
            nearest = enemy;
            best = d2;
        }
    }
    if (nearest == nullptr) return;
    const eng::Vec3 d = nearest->transform().position() - at;
    // Compares squares to avoid a root. An enemy exactly at attackRadius is out of range.
    if (!(d.sqrMagnitude() < attackRadius * attackRadius)) return;

    if (!boltPrefab) {
        if (!reportedBroken_) {
            reportedBroken_ = true;
            eng::Log::Warning("WandTurret on '" + object().name() + "': no boltPrefab; it does not fire");
        }
        return;
    }
    // Looked up until found: the loadout names the item's object only after creating it, and the first
    // burst starts inside that creation.
    if (creditId_ < 0) creditId_ = WeaponCredit::For(object());
    // The direction is measured from the turret's position, not from the offset spawn point. It
    // goes in as the up hint because WandBolt flies along its up axis.
    eng::SceneObject* bolt = eng::Engine::Current().Instantiate(
        *boltPrefab, at + offset, eng::Quat::LookRotation(eng::Vec3::up(), d.normalized()));
    if (bolt == nullptr) return;
    if (WandBolt* wb = bolt->GetComponent<WandBolt>()) {
        wb->dmg = dmg();
        wb->creditId = creditId_;
    }
}
