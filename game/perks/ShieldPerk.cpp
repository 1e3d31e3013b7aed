/*
 * Runs the shield as two sequences that start each other: Action_Coroutine raises it, PerkRestart
 * lowers it and starts Cooldown_Coroutine, which starts the next Action_Coroutine. PerkRestart is
 * reached either when LifeTime has passed or when a hit uses up hp. The handle actionCoroutine
 * marks the up-phase, and hp counts the hits left in it.
 */
#include "game/perks/ShieldPerk.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/run/AudioSourceRandomizer.h"
#include "game/run/EventsManager.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

void ShieldPerk::Describe(eng::TypeInfo<ShieldPerk>& t) {
    t.Field("LifeTime", &ShieldPerk::LifeTime);
    t.Field("MaxHP", &ShieldPerk::MaxHP);
    t.Field("Cooldown", &ShieldPerk::Cooldown);
    t.Field("ShieldVisual", &ShieldPerk::ShieldVisual);
    t.Field("hp", &ShieldPerk::hp);
    t.Field("Cracks", &ShieldPerk::Cracks);
    t.Field("AbsorbSound", &ShieldPerk::AbsorbSound);
    t.Field("BreakSound", &ShieldPerk::BreakSound);
    t.Method("PlayerGetHit", &ShieldPerk::PlayerGetHit);
    t.Method("PerkRestart", &ShieldPerk::PerkRestart);
}

void ShieldPerk::OnEnable() {
    if (actionCoroutine.empty()) actionCoroutine = StartSequence(Action_Coroutine());
}

void ShieldPerk::OnFirstFrame() {
    if (EventsManager* hub = EventsManager::Instance.get()) {
        hub->Add_SLOT(EventSignal::PlayerGetHit, {this, &ShieldPerk::PlayerGetHit});
        registered_ = true;
    }
    hp = 0;
}

void ShieldPerk::OnDisable() {
    StopAllSequences();
    // With the sequences stopped, nothing else would take the immunity off again.
    SetImmunity(false);
    hp = 0;
}

void ShieldPerk::OnDestroyed() {
    // A perk destroyed before its first frame added no slot, so there is none to remove.
    if (!registered_) return;
    if (EventsManager* hub = EventsManager::Instance.get())
        hub->Remove_SLOT(EventSignal::PlayerGetHit, {this, &ShieldPerk::PlayerGetHit});
}

void ShieldPerk::SetImmunity(bool on) {
    const LevelManager* run = LevelManager::Instance.get();
    const PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    if (player == nullptr) return;
    HealthController* health = player->healthController.get();
    if (health == nullptr) return;
    if (on) {
        immunityHolder_ = this;
    } else {
        // Only a different recorded holder blocks the clearing; with no holder recorded the
        // immunity is cleared all the same.
        if (immunityHolder_ && immunityHolder_.get() != this) return;
        immunityHolder_ = nullptr;
    }
    health->setImmunity(on);
}

void ShieldPerk::ShowCracks(int count) const {
    for (size_t i = 0; i < Cracks.size(); ++i) {
        eng::SceneObject* crack = Cracks[i].get();
        // A count of 2 shows Cracks[0] and Cracks[1] and hides the rest; a count beyond the list
        // shows them all.
        const bool shown = static_cast<int>(i) < count;
        if (crack != nullptr && crack->activeSelf() != shown) crack->SetActive(shown);
    }
}

eng::Sequence ShieldPerk::Action_Coroutine() {
    co_await eng::Wait::EndOfFrame();
    hp = MaxHP;
    ShowCracks(0);
    if (eng::SceneObject* visual = ShieldVisual.get()) visual->SetActive(true);
    SetImmunity(true);
    co_await eng::Wait::Seconds(LifeTime);
    PerkRestart();
}

void ShieldPerk::PerkRestart() {
    // After a break this cancels the pending LifeTime wait, which would otherwise end in a second
    // restart and a second cooldown. On the timed path it stops the calling sequence, which has no
    // work left after this call.
    StopSequence(actionCoroutine);
    if (eng::SceneObject* visual = ShieldVisual.get()) visual->SetActive(false);
    SetImmunity(false);
    hp = 0;
    StartSequence(Cooldown_Coroutine());
}

eng::Sequence ShieldPerk::Cooldown_Coroutine() {
    co_await eng::Wait::Seconds(Cooldown);
    actionCoroutine = StartSequence(Action_Coroutine());
}

void ShieldPerk::PlayerGetHit() {
    if (hp <= 0 || !actionCoroutine.running()) return;
    // With MaxHP 3 the first hit leaves 2 and shows one crack, the second leaves 1 and shows two,
    // and the third breaks the shield. With MaxHP 1 the first hit breaks it.
    --hp;
    if (hp <= 0) {
        if (AudioSourceRandomizer* sound = BreakSound.get()) sound->Play();
        PerkRestart();
        return;
    }
    ShowCracks(MaxHP - hp);
    if (AudioSourceRandomizer* sound = AbsorbSound.get()) sound->Play();
}
