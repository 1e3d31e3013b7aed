/*
 * Each cycle is one sequence that gathers enemies, places zones through PlaceZone, retracts and
 * destroys them, rests, and then starts its successor. zones_ holds what the cycle has placed:
 * PlaceZone fills it, and either the end of the cycle or OnDisable removes the zones and empties
 * it, whichever comes first. The snapshot is local to the cycle and shrinks with every pick.
 */
#include "game/perks/SpikesPerk.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/enemies/EnemyController.h"
#include "game/perks/SpikesZone.h"
#include "game/run/LevelManager.h"

void SpikesPerk::Describe(eng::TypeInfo<SpikesPerk>& t) {
    t.Field("LifeTime", &SpikesPerk::LifeTime);
    t.Field("NumberOfZones", &SpikesPerk::NumberOfZones);
    t.Field("FirstDamage", &SpikesPerk::FirstDamage);
    t.Field("MainDamage", &SpikesPerk::MainDamage);
    t.Field("Cooldown", &SpikesPerk::Cooldown);
    t.Field("CooldownGeneration", &SpikesPerk::CooldownGeneration);
    t.Field("SpikesZonePrefab", &SpikesPerk::SpikesZonePrefab);
}

void SpikesPerk::OnEnable() {
    if (actionCoroutine.empty()) actionCoroutine = StartSequence(Cycle());
}

void SpikesPerk::OnDisable() {
    StopAllSequences();
    // Zones left out by an unfinished cycle keep working for the cycle's retract time, then go.
    if (eng::Engine* engine = eng::Engine::CurrentOrNull()) {
        // The removal delay is left to the engine, because the sequence that would have destroyed
        // the zones has just been stopped.
        for (const auto& zone : zones_)
            if (SpikesZone* z = zone.get()) engine->Destroy(z->object(), kRetractTime);
    }
    zones_.clear();
}

eng::Sequence SpikesPerk::Cycle() {
    zones_.clear();
    std::vector<eng::Handle<EnemyController>> snapshot;
    for (;;) {
        // The enemies are kept as handles, since some may be gone by the time a later zone is
        // placed.
        for (EnemyController* e : EnemyController::GetEnemiesInScreen()) snapshot.emplace_back(e);
        if (!snapshot.empty()) break;
        co_await eng::Wait::Seconds(0.5f);
    }

    int placed = 0;
    while (placed < NumberOfZones && !snapshot.empty()) {
        if (!PlaceZone(snapshot)) break;
        ++placed;
        co_await eng::Wait::Seconds(CooldownGeneration);
    }
    // Leaving here skips the restart at the end of the sequence, and that is what ends the
    // cycling.
    if (broken_) co_return;

    // The wait after the last zone is not part of this time. With three zones 1 s apart and
    // LifeTime 5, zones appear at 0, 1 and 2 s, the retract comes at 3 + 1.5 = 4.5 s and the
    // removal at 8 s. With LifeTime 3 the result is -0.5, so the retract follows on the next
    // frame.
    const float shown = LifeTime - kRetractTime;
    if (shown > 0)
        co_await eng::Wait::Seconds(shown);
    else
        co_await eng::Wait::NextFrame();
    for (const auto& zone : zones_)
        if (SpikesZone* z = zone.get()) z->StopParticleSystem();
    co_await eng::Wait::Seconds(kRetractTime);
    for (const auto& zone : zones_)
        if (SpikesZone* z = zone.get()) eng::Destroy(&z->object());
    zones_.clear();
    co_await eng::Wait::Seconds(Cooldown);
    actionCoroutine = StartSequence(Cycle());
}

bool SpikesPerk::PlaceZone(std::vector<eng::Handle<EnemyController>>& snapshot) {
    eng::SceneObject* copy = SpikesZonePrefab ? eng::Instantiate(*SpikesZonePrefab) : nullptr;
    SpikesZone* zone = copy != nullptr ? copy->GetComponent<SpikesZone>() : nullptr;
    if (zone == nullptr) {
        if (copy != nullptr) eng::Destroy(copy);
        broken_ = true;
        eng::Log::Warning("SpikesPerk on '" + object().name() + "': " +
                          (SpikesZonePrefab ? "the zone template carries no SpikesZone on its root"
                                            : "no SpikesZonePrefab") +
                          "; it places no more zones");
        return false;
    }
    zone->SetPerkData(*this);
    zones_.emplace_back(zone);

    // Runs before every pick, because enemies can vanish during the waits between zones and the
    // picked handle is dereferenced below without a test.
    std::erase_if(snapshot,
                  [](const eng::Handle<EnemyController>& e) { return !e || e->isBeingDestroyed(); });
    if (snapshot.empty()) {
        // The last entry is the zone added just above, so this keeps the copy about to be
        // destroyed out of the cycle's list.
        zones_.pop_back();
        eng::Destroy(copy);
        return false;
    }
    // The pick indexes the snapshot, so the upper bound has to be exclusive: 3 entries allow 0, 1
    // or 2.
    const int pick = eng::Random::Range(0, static_cast<int>(snapshot.size()));
    EnemyController& enemy = *snapshot[static_cast<size_t>(pick)];

    eng::Vec3 at = enemy.transform().position();
    if (const LevelManager* run = LevelManager::Instance.get()) {
        if (const PlayerController* player = run->player.get()) at.y = player->transform().position().y;
    }
    copy->transform().setPosition(at);

    if (HealthController* health = enemy.healthController.get()) health->ChangeHP(-FirstDamage);
    // Scaling the force by the mass gives light and heavy bodies the same upward acceleration.
    if (eng::RigidBody* body = enemy.rigidbody.get())
        body->AddForce(eng::Vec3::up() * (kTossForce * body->mass()), eng::ForceMode::Force);
    snapshot.erase(snapshot.begin() + pick);
    return true;
}
