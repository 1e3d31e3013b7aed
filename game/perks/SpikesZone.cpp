/*
 * Deals a perk's damage to enemies that enter the zone and ends the zone's visuals on request.
 * SetPerkData should come before the first entry, since until then MainDamage is only what the
 * template holds, 0 by default. StopParticleSystem touches the visuals alone, so a retracting zone
 * still hurts whoever enters it.
 */
#include "game/perks/SpikesZone.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyController.h"
#include "game/perks/SpikesPerk.h"

void SpikesZone::Describe(eng::TypeInfo<SpikesZone>& t) {
    t.Field("mainParticleSystem", &SpikesZone::mainParticleSystem);
    t.Field("psLifeTimeControl", &SpikesZone::psLifeTimeControl);
    t.Field("scriptEffect", &SpikesZone::scriptEffect);
    t.Field("spikesPerk", &SpikesZone::spikesPerk);
    t.Field("MainDamage", &SpikesZone::MainDamage);
    t.Method("StopParticleSystem", &SpikesZone::StopParticleSystem);
}

void SpikesZone::SetPerkData(SpikesPerk& _spikesPerk) {
    spikesPerk = &_spikesPerk;
    MainDamage = _spikesPerk.MainDamage;
    for (const auto& ps : psLifeTimeControl)
        if (eng::ParticleSystem* system = ps.get()) system->startLifetime.setConstant(_spikesPerk.LifeTime);
}

void SpikesZone::StopParticleSystem() {
    if (eng::ParticleSystem* ps = mainParticleSystem.get()) ps->Stop();
    if (ScriptEffect* effect = scriptEffect.get()) effect->Stop();
}

void SpikesZone::OnTriggerEnter(eng::Collider& other) {
    const EnemyController* enemy = other.object().GetComponent<EnemyController>();
    if (enemy == nullptr) return;
    // ChangeHP takes a signed change: a MainDamage of 4 is passed as -4.
    if (HealthController* health = enemy->healthController.get()) health->ChangeHP(-MainDamage);
}
