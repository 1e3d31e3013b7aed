/*
 * Turns changes in the run's figures into sounds. OnUpdate reads them through the shared
 * instances, compares them with the last frame's and stores them for the next. Play is the one way
 * to the audio source and keeps a separate clock for each cue, so a hit does not silence a death.
 */
#include "game/ArenaSoundCues.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"

namespace arena {

void ArenaSoundCues::Describe(eng::TypeInfo<ArenaSoundCues>& t) {
    t.Field("hit", &ArenaSoundCues::hit);
    t.Field("death", &ArenaSoundCues::death);
    t.Field("gemPickup", &ArenaSoundCues::gemPickup);
    t.Field("levelUp", &ArenaSoundCues::levelUp);
    t.Field("minGap", &ArenaSoundCues::minGap);
}

void ArenaSoundCues::OnFirstFrame() {
    source_ = object().GetComponent<eng::AudioSource>();
}

void ArenaSoundCues::OnUpdate() {
    const LevelManager* run = LevelManager::Instance.get();
    const PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    const HealthController* hp = player != nullptr ? player->healthController.get() : nullptr;
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    const float health = hp != nullptr ? hp->currentHP : 0.0f;
    const int kills = run != nullptr && run->playerData ? run->playerData->RunKills() : 0;
    const float exp = hud != nullptr ? hud->currentExp : 0.0f;
    const int level = hud != nullptr ? hud->currentLevel : 0;
    // The first reading is only stored: against the zero defaults, a starting level of 1 would
    // sound like a level-up.
    if (seen_) {
        if (health < health_) Play(kHit, hit);
        if (kills > kills_) Play(kDeath, death);
        // When level and experience both rise in one frame, only the level-up sounds.
        if (level > level_)
            Play(kLevel, levelUp);
        else if (exp > exp_)
            Play(kGem, gemPickup);
    }
    seen_ = true;
    // Stored even when Play stayed silent, so a cue held back by the gap is dropped, not played
    // late.
    health_ = health;
    kills_ = kills;
    exp_ = exp;
    level_ = level;
}

void ArenaSoundCues::Play(Cue cue, const eng::AudioClipRef& clip) {
    eng::AudioSource* source = source_.get();
    const float now = eng::Time::unscaledTime();
    if (source == nullptr || !clip || now - lastPlayed_[cue] < minGap) return;
    // Stamped only when a clip plays: with a gap of 0.07, cues at 0, 0.05 and 0.08 s sound at 0
    // and 0.08.
    lastPlayed_[cue] = now;
    source->PlayOneShot(clip);
}

}  // namespace arena
