// The game's run scene, built in code: the arena ground and rocks, the stickman player with its
// follow camera, the run HUD and the on-screen joystick. Also the bot that plays it with a finger
// (--bot) and the lines printed at the end of headless runs.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace arena {

inline constexpr const char* kArenaScene = "Arena";

void RegisterArenaScene(eng::Engine& engine);
// Walks the player around with a touch on the joystick: a slow circle with changes of heading.
void PlayArena(eng::Engine& engine);
std::string ArenaSummary(eng::Engine& engine);

}  // namespace arena
