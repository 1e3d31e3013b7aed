// Registers every toolkit component and record with the engine's type registry, so content files
// can name them and wire their fields and events. Safe to call more than once.
#pragma once

void RegisterAvatarTypes();
