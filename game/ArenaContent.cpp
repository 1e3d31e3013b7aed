#include "game/ArenaContent.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/enemies/EnemyController.h"

namespace arena {

void SetUpLayers(eng::PhysicsWorld& world) {
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != kPlayerLayer) world.SetLayerCollision(kLootLayer, layer, false);
        if (layer != kEnemyLayer) world.SetLayerCollision(kProjectileLayer, layer, false);
    }
    world.SetLayerCollision(kEnemyLayer, kGroundLayer, false);
    // Corpses lie among the living without touching them.
    world.SetLayerCollision(EnemyController::kCorpseLayer, kEnemyLayer, false);
    world.SetLayerCollision(EnemyController::kCorpseLayer, kPlayerLayer, false);
    // Gems lie by the thousand under the crowd and only the player picks them up.
    world.setPickupLayers(eng::LayerMask::Of(kLootLayer));
    // A crowd of upright bodies on flat ground: nothing is stacked, so a few solver passes do, and
    // new pairs are found once per step rather than on every move.
    world.setSolverIterations(4);
    world.setSplitImpulse(false);
    world.setDeferredBroadphase(true);
    // Enemies keep each other apart through the crowd pass, not a contact per touching pair.
    world.setCrowdLayers(eng::LayerMask::Of(kEnemyLayer));
}

}  // namespace arena
