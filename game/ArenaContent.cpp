#include "game/ArenaContent.h"

#include "engine/physics/PhysicsWorld.h"

namespace arena {

void SetUpLayers(eng::PhysicsWorld& world) {
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != kPlayerLayer) world.SetLayerCollision(kLootLayer, layer, false);
        if (layer != kEnemyLayer) world.SetLayerCollision(kProjectileLayer, layer, false);
    }
}

}  // namespace arena
