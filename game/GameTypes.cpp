#include "game/GameTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/effects/BloodPool.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/loot/Award.h"
#include "game/loot/Awards.h"
#include "game/loot/LootboxController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/run/AnimatorData.h"
#include "game/run/AudioSourceRandomizer.h"
#include "game/run/Character_Base.h"
#include "game/run/EventsManager.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"

using eng::TypeInfo;

// ---- run ----
void AnimatorData::Describe(TypeInfo<AnimatorData>& t) {
    t.Field("MinDamageNumber", &AnimatorData::MinDamageNumber);
    t.Field("MaxDamageNumber", &AnimatorData::MaxDamageNumber);
    t.Field("MinDeathNumber", &AnimatorData::MinDeathNumber);
    t.Field("MaxDeathNumber", &AnimatorData::MaxDeathNumber);
}

void Character_Base::Describe(TypeInfo<Character_Base>& t) {
    t.Field("damage", &Character_Base::damage);
    t.Field("animatorData", &Character_Base::animatorData);
    t.Property("Damage", &Character_Base::Damage);
}

void HealthController::Describe(TypeInfo<HealthController>& t) {
    t.Field("team", &HealthController::team);
    t.Field("MaxHP", &HealthController::MaxHP);
    t.Field("currentHP", &HealthController::currentHP);
    t.Property("IsLIfe", &HealthController::IsLIfe);
    t.Property("Immunity", &HealthController::Immunity, &HealthController::setImmunity);
    t.Method("ChangeHP", &HealthController::ChangeHP);
}

void EventsManager::Describe(TypeInfo<EventsManager>& /*t*/) {}

void AudioSourceRandomizer::Describe(TypeInfo<AudioSourceRandomizer>& t) {
    t.Field("audioClipList", &AudioSourceRandomizer::audioClipList);
    t.Field("playOnStart", &AudioSourceRandomizer::playOnStart);
    t.Field("singleSoundPlay", &AudioSourceRandomizer::singleSoundPlay);
    t.Method("Play", &AudioSourceRandomizer::Play);
}

// ---- player ----
void PlayerController::Describe(TypeInfo<PlayerController>& t) {
    t.Base<Character_Base>();
}
void CameraController::Describe(TypeInfo<CameraController>& /*t*/) {}

// ---- effects, loot ----
void BloodPool::Describe(TypeInfo<BloodPool>& /*t*/) {}
void LootboxController::Describe(TypeInfo<LootboxController>& /*t*/) {}

void Award::Describe(TypeInfo<Award>& t) {
    t.Field("prefabAward", &Award::prefabAward);
    t.Field("stackCount", &Award::stackCount);
}

void Awards::Describe(TypeInfo<Awards>& t) {
    t.Field("award", &Awards::award);
    t.Field("count", &Awards::count);
}

void RegisterGameTypes() {
    auto& r = eng::TypeRegistry::Global();
    r.Add<AnimatorData>();
    r.Add<Character_Base>();
    r.Add<HealthController>();
    r.Add<EventsManager>();
    r.Add<AudioSourceRandomizer>();
    r.Add<PlayerData>();
    r.Add<LevelManager>();
    r.Add<Restarter>();
    r.Add<SelectCharacterCanvas>();
    r.Add<PlayerController>();
    r.Add<CameraController>();
    r.Add<BloodPool>();
    r.Add<LootboxController>();
    r.Add<Award>();
    r.Add<Awards>();
}
