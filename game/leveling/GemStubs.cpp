// Placeholder bodies until the gems and the effect budget are built.
#include "engine/reflect/TypeRegistry.h"
#include "game/effects/BodeisBloodCounters.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/leveling/CrystalXP.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/ItemsMagnet.h"

// Only the call is counted, so a caller's rhythm can be checked while no trigger is touched.
// GemXP_Manager.cpp defines the same members, so a program can link only one of the two sources.
void GemXP_Manager::CheckGemsColliders(eng::Transform& /*player*/) {
    ++checkCalls;
}
void GemXP_Manager::RotateGems(float /*deltaTime*/) {
    ++rotateCalls;
}
void GemXP_Manager::AddGem(GemXP& /*gem*/) {}
void GemXP_Manager::RemoveGem(GemXP& /*gem*/) {}
// Draws nothing at random: `speed` keeps the 1 from its initializer.
RotationY_Data::RotationY_Data() = default;
void RotationY_Data::Rotate(float /*deltaTime*/) {}

void GemXP::Describe(eng::TypeInfo<GemXP>& /*t*/) {}
void GemXP::OnFirstFrame() {}
void GemXP::OnTriggerEnter(eng::Collider& /*other*/) {}
void GemXP::OnDestroyed() {}

// Neither OnFirstFrame nor OnDestroyed touches CrystallsAlive here, so the count stays balanced.
void CrystalXP::Drop() {}
void CrystalXP::Describe(eng::TypeInfo<CrystalXP>& /*t*/) {}
void CrystalXP::OnFirstFrame() {}
void CrystalXP::OnUpdate() {}
void CrystalXP::OnTriggerEnter(eng::Collider& /*other*/) {}
void CrystalXP::OnDestroyed() {}

// ItemsMagnet.cpp holds this same definition; the two must not be linked together.
void ItemsMagnet::Describe(eng::TypeInfo<ItemsMagnet>& /*t*/) {}

void ObjectLimitPool::AddToPool(eng::SceneObject* /*GO*/, float /*lifetime*/) {}
// Hands the start index back without looking at the pool.
int ObjectLimitPool::SeekFree(int start) const {
    return start;
}
void ObjectLimitPool::Describe(eng::TypeInfo<ObjectLimitPool>& /*t*/) {}
void ObjectLimitPool::OnFirstFrame() {}
void ObjectLimitPool::OnUpdate() {}

// Always null, so callers have to cope without an instance.
LevelQualitySettings* LevelQualitySettings::Instance() {
    return nullptr;
}
void LevelQualitySettings::Describe(eng::TypeInfo<LevelQualitySettings>& /*t*/) {}
void LevelQualitySettings::OnFirstFrame() {}

void RagdollOnDeath::Describe(eng::TypeInfo<RagdollOnDeath>& /*t*/) {}

void BodeisBloodCounters::Describe(eng::TypeInfo<BodeisBloodCounters>& /*t*/) {}
void BodeisBloodCounters::OnUpdate() {}
