// The folder where the program keeps the user's data (the preference store).
//
// By default "$XDG_DATA_HOME/arena", or "~/.local/share/arena" when XDG_DATA_HOME is unset or not
// an absolute path. An override (tests, the game's --data-dir) replaces it for the whole process.
// Nothing here creates the folder; writers create it when they first save.
#pragma once

#include <filesystem>

namespace eng {

namespace DataFolder {
std::filesystem::path Get();
// An empty path clears the override.
void SetOverride(std::filesystem::path folder);
}  // namespace DataFolder

}  // namespace eng
