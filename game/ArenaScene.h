// The game's run scene, built in code: the arena ground and rocks, the stickman player with its
// follow camera, the run HUD and the on-screen joystick.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace arena {

inline constexpr const char* kArenaScene = "DemoScene";
// The scene a program starts in when it is given no other.
inline constexpr const char* kStartScene = kArenaScene;

// Registers every scene of the game with the engine. False, with `error` naming what is wrong, when a
// scene cannot be used.
bool RegisterGameScenes(eng::Engine& engine, std::string& error);

}  // namespace arena
