/*
 * Counts particle hits against a total and passes each share to the award. OnEnable readies the
 * particle system handle and the event buffer that OnParticleCollision reads, and OnDestroyed
 * hands over what the hits left undelivered. Both raise currentCountExperience before they call
 * Deliver, so an amount already handed over is not counted again.
 */
#include "game/loot/RewardPSCollisionController.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/run/LevelManager.h"

namespace {

// Room for a step's hits of a typical effect; a larger step grows the buffer once, and it stays.
constexpr size_t kEventsReserve = 32;

}  // namespace

void RewardPSCollisionController::Describe(eng::TypeInfo<RewardPSCollisionController>& t) {
    t.Field("add_count", &RewardPSCollisionController::add_count);
    t.Field("currentCountExperience", &RewardPSCollisionController::currentCountExperience);
    t.Field("maxCountExperience", &RewardPSCollisionController::maxCountExperience);
    t.Field("player", &RewardPSCollisionController::player);
    t.Field("award", &RewardPSCollisionController::award);
    t.Field("part", &RewardPSCollisionController::part);
}

// prepared_ and collisionEvents are left out, so a copy runs its own OnEnable setup, with the
// count back at 0 and part looked up on its own object.
RewardPSCollisionController::RewardPSCollisionController(const RewardPSCollisionController& other)
    : Component(other),
      add_count(other.add_count),
      currentCountExperience(other.currentCountExperience),
      maxCountExperience(other.maxCountExperience),
      player(other.player),
      award(other.award),
      part(other.part) {}

// Sets up once per component: without prepared_, disabling and enabling it midway would zero the
// count and deliver the same units twice.
void RewardPSCollisionController::OnEnable() {
    if (prepared_) return;
    prepared_ = true;
    currentCountExperience = 0;
    part = GetComponent<eng::ParticleSystem>();
    collisionEvents.clear();
    collisionEvents.reserve(kEventsReserve);
}

void RewardPSCollisionController::Deliver(float share) {
    if (award) award->CollisionAction(share, player.get(), object());
}

void RewardPSCollisionController::OnParticleCollision(eng::SceneObject& other) {
    const eng::ParticleSystem* ps = part.get();
    if (ps == nullptr) return;
    const int hits = ps->GetCollisionEvents(other, collisionEvents);
    const float share = add_count * static_cast<float>(hits);
    // The test is strict, so a share landing exactly on the total takes the closing branch. With
    // add_count 5 and a total of 20, three hits deliver 15; a fourth makes 20, which is not below
    // 20, and delivers the rest of 5 there.
    if (currentCountExperience + share < maxCountExperience) {
        currentCountExperience += share;
        Deliver(share);
    } else if (currentCountExperience < maxCountExperience) {
        const float rest = maxCountExperience - currentCountExperience;
        add_count = rest;
        // Marks the total as reached before Destroy, so OnDestroyed finds no rest to deliver.
        currentCountExperience = maxCountExperience;
        Deliver(rest);
        eng::Engine::Current().Destroy(this);
    }
}

void RewardPSCollisionController::OnDestroyed() {
    if (currentCountExperience < maxCountExperience && player) {
        // On a scene unload the run and its player go too: nothing is left to receive the rest.
        const LevelManager* run = LevelManager::Instance.get();
        const PlayerController* character = run != nullptr ? run->player.get() : nullptr;
        const bool runGoing = run != nullptr && !run->isBeingDestroyed() && character != nullptr &&
                              !character->isBeingDestroyed() && !player->isBeingDestroyed();
        if (runGoing) {
            const float rest = maxCountExperience - currentCountExperience;
            currentCountExperience = maxCountExperience;
            Deliver(rest);
        }
    }
    // Skipped when the object's own end is what removes this component.
    if (!object().isBeingDestroyed())
        if (eng::Engine* engine = eng::Engine::CurrentOrNull()) engine->Destroy(object());
}

void RewardPSCollisionController::DestroyAll() {
    eng::Engine& engine = eng::Engine::Current();
    for (RewardPSCollisionController* reward : engine.FindAll<RewardPSCollisionController>(true))
        engine.Destroy(reward);
}
