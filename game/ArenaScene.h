// The game's run scene, built in code: the arena ground and rocks, the stickman player with its
// follow camera, the run HUD and the on-screen joystick.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace arena {

inline constexpr const char* kArenaScene = "DemoScene";

void RegisterArenaScene(eng::Engine& engine);

}  // namespace arena
