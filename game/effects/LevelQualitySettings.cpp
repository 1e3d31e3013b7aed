/*
 * Hands the scene's limits to static fields of other classes and gives access to the component
 * itself through a cached lookup. BloodLifetime and the two pools are not copied on the first
 * frame and stay on the component.
 */
#include "game/effects/LevelQualitySettings.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/CrystalXP.h"
#include "game/leveling/GemXP_Manager.h"

void LevelQualitySettings::Describe(eng::TypeInfo<LevelQualitySettings>& t) {
    t.Field("RagdollsAtOnce", &LevelQualitySettings::RagdollsAtOnce);
    t.Field("DeadBodyLifetime", &LevelQualitySettings::DeadBodyLifetime);
    t.Field("BloodLifetime", &LevelQualitySettings::BloodLifetime);
    t.Field("MaxGemsOnGround", &LevelQualitySettings::MaxGemsOnGround);
    t.Field("BodiesPool", &LevelQualitySettings::BodiesPool);
    t.Field("BloodPool", &LevelQualitySettings::BloodPool);
}

LevelQualitySettings* LevelQualitySettings::Instance() {
    // A failed search leaves the handle empty, so the next call searches again.
    if (!_instance) {
        const eng::Engine* engine = eng::Engine::CurrentOrNull();
        if (engine == nullptr) return nullptr;
        _instance = engine->FindFirst<LevelQualitySettings>();
    }
    return _instance.get();
}

void LevelQualitySettings::OnFirstFrame() {
    // The counters are static and outlive a scene reload: a new scene starts them here, before the
    // enemies (which count themselves on their first frame) start.
    RagdollOnDeath::TotalPosibleRagdolls = RagdollsAtOnce;
    EnemyController::BodyLifetime = DeadBodyLifetime;
    GemXP_Manager::maxGems = MaxGemsOnGround;
    EnemyController::AliveEnemies = 0;
    // DamageTaken compares this count with the budget set above: a leftover 3 against 10 would
    // leave room for only 7 ragdolls.
    RagdollOnDeath::CurrentRagdolls = 0;
    CrystalXP::CrystallsAlive = 0;
}
