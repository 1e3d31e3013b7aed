// What of the arena's content stays in code: the physics layers its files name, and the layer table
// that content files cannot give yet. The scenes, templates and catalogue live under content/.
#pragma once

namespace eng {
class PhysicsWorld;
}

namespace arena {

constexpr int kGroundLayer = 9;  // the floor
constexpr int kPlayerLayer = 10;
constexpr int kLootLayer = 11;
constexpr int kEnemyLayer = 12;
constexpr int kProjectileLayer = 13;
constexpr int kObstacleLayer = 14;  // rocks and other solid decoration

// The arena's physics layer table: loot touches only the player (and its triggers are pickups, kept
// out of the broadphase), the player's rounds only enemies. Enemies are a crowd (they keep each other
// apart without contacts) that never touches the floor: their templates hold them at their height
// without gravity, so the floor's thousands of contacts are spared; they still meet the obstacles.
void SetUpLayers(eng::PhysicsWorld& world);

}  // namespace arena
