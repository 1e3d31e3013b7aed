/*
 * Works out the data folder from the override and the environment on each call; the override is
 * the only state kept.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>

namespace eng::DataFolder {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path folder;
    return folder;
}
}  // namespace

std::filesystem::path Get() {
    if (!Override().empty()) return Override();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "arena";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the result is relative to the working directory:
    // ./.local/share/arena.
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::path(".");
    return base / ".local" / "share" / "arena";
}

void SetOverride(std::filesystem::path folder) {
    Override() = std::move(folder);
}

}  // namespace eng::DataFolder
