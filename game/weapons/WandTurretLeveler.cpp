/*
 * Adds Levels to the levelOfGun its turret's template already holds, so a turret saved at 2 with
 * Levels 3 starts at 5.
 */
#include "game/weapons/WandTurretLeveler.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/weapons/WandTurret.h"

void WandTurretLeveler::Describe(eng::TypeInfo<WandTurretLeveler>& t) {
    t.Field("Levels", &WandTurretLeveler::Levels, eng::Rule().Between(0, 100));
}

void WandTurretLeveler::OnCreate() {
    WandTurret* turret = GetComponent<WandTurret>();
    if (turret == nullptr) return;
    for (int i = 0; i < Levels; ++i) turret->IncreaseLevelOfTurret();
}
