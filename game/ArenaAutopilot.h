// The automatic player of the run scene (--bot): it plays with fingers on the screen like a person,
// the joystick knob for walking and taps on the level-up cards. Also the lines printed at the end of
// headless runs.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace arena {

// One frame of play: injects touches into the engine's input.
void PlayArena(eng::Engine& engine);
std::string ArenaSummary(eng::Engine& engine);

}  // namespace arena
