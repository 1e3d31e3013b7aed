/*
 * Gives each award kind its effect, split between the grant at once and the arrival of particles.
 * Coins are paid entirely in Adding and healing entirely in CollisionAction, so neither is counted
 * twice. Both reach the run and the HUD through the static Instance handles, and a missing run,
 * panel or bar skips that part.
 */
#include "game/loot/Award.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "game/leveling/UI_InfoPanel.h"
#include "game/leveling/UI_MainManager.h"
#include "game/run/AudioSourceRandomizer.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

void Award::Describe(eng::TypeInfo<Award>& t) {
    t.Field("prefabAward", &Award::prefabAward);
    t.Field("stackCount", &Award::stackCount, eng::Rule().Between(1, 1000000));
}

void Coin::Describe(eng::TypeInfo<Coin>& t) {
    // The kind adds no fields of its own, so describing the base covers prefabAward and
    // stackCount.
    t.Base<Award>();
}

void Diamond::Describe(eng::TypeInfo<Diamond>& t) {
    t.Base<Award>();
}

void HealingAward::Describe(eng::TypeInfo<HealingAward>& t) {
    t.Base<Award>();
}

void PartMap::Describe(eng::TypeInfo<PartMap>& t) {
    t.Base<Award>();
}

void Award::PlayEffectSound(eng::SceneObject& clonePS) {
    if (auto* randomizer = clonePS.GetComponent<AudioSourceRandomizer>()) {
        randomizer->Play();
    } else if (auto* source = clonePS.GetComponent<eng::AudioSource>()) {
        source->Play();
    }
}

// The whole count is credited here, whether or not any particle later reaches the player. Without
// a run or its player record nothing is paid and the label is left alone.
void Coin::Adding(eng::SceneObject& /*player*/, int count) const {
    LevelManager* run = LevelManager::Instance.get();
    if (run == nullptr || !run->playerData) return;
    run->playerData->AddCoins(count);
    // The coin label otherwise waits for the HUD's next refresh, showing a stale total meanwhile.
    if (UI_MainManager* hud = UI_MainManager::Instance.get())
        if (UI_InfoPanel* panel = hud->infoPanel.get()) panel->UpdateCoinsUI();
}

// Sound only: Adding has already credited the coins, and adding `count` here would pay them again.
void Coin::CollisionAction(float /*count*/, eng::SceneObject* /*player*/, eng::SceneObject& clonePS) const {
    PlayEffectSound(clonePS);
}

void Diamond::CollisionAction(float /*count*/, eng::SceneObject* /*player*/,
                              eng::SceneObject& clonePS) const {
    PlayEffectSound(clonePS);
}

void PartMap::CollisionAction(float /*count*/, eng::SceneObject* /*player*/,
                              eng::SceneObject& clonePS) const {
    PlayEffectSound(clonePS);
}

void HealingAward::CollisionAction(float count, eng::SceneObject* player, eng::SceneObject& clonePS) const {
    // `player` serves only as a sign that the target still exists; without it there is neither
    // heal nor sound.
    if (player == nullptr || player->isBeingDestroyed()) return;
    // The heal goes to the run's player character, whatever object the effect was aimed at.
    LevelManager* run = LevelManager::Instance.get();
    PlayerController* character = run != nullptr ? run->player.get() : nullptr;
    HealthController* health = nullptr;
    if (character != nullptr) {
        health = character->healthController.get();
        // The character's own reference wins; the component lookup covers a character whose
        // reference is unset or gone.
        if (health == nullptr) health = character->GetComponent<HealthController>();
    }
    if (health != nullptr) {
        // Fractions are kept, so small arrivals add up: a count of 30 heals 1.5 points and a count
        // of 5 heals 0.25.
        health->ChangeHP(count / 20.0f);
        if (UI_MainManager* hud = UI_MainManager::Instance.get())
            if (UI_InfoPanel* panel = hud->infoPanel.get())
                if (SlopedSlider* bar = panel->ui_playerHP.get())
                    bar->destoValue = health->GetHealthPercent();
    }
    // Reached even when no health was found, so the arrival is still heard.
    PlayEffectSound(clonePS);
}
