// What of the arena's content stays in code: the physics layers its files name, and the layer table
// that content files cannot give yet. The scenes, templates and catalogue live under content/.
#pragma once

namespace eng {
class PhysicsWorld;
}

namespace arena {

constexpr int kGroundLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr int kLootLayer = 11;
constexpr int kEnemyLayer = 12;
constexpr int kProjectileLayer = 13;

// The arena's physics layer table: loot touches only the player (and its triggers are pickups, kept
// out of the broadphase), the player's rounds only enemies.
void SetUpLayers(eng::PhysicsWorld& world);

}  // namespace arena
