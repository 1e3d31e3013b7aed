// Registers the game's component, record and asset types with the type registry, so content files
// can name them. The program calls it once before it loads any content; tests call it too.
#pragma once

void RegisterGameTypes();
