// The scene the program shows until the game's own scenes exist: an arena floor, a lit stickman
// crowd walking about, spinning gems and a title on the canvas.
#pragma once

#include <string>

namespace eng {
class Engine;
}

namespace arena {

void RegisterPreviewScene(eng::Engine& engine);
std::string PreviewSummary(eng::Engine& engine);

}  // namespace arena
