/*
 * Resolves the content folder anew on each Get, remembering only the override, so a change of
 * override shows in the next call.
 */
#include "engine/platform/ContentFolder.h"

#include <system_error>

namespace eng::ContentFolder {

namespace fs = std::filesystem;

namespace {
fs::path& Override() {
    static fs::path folder;
    return folder;
}
}  // namespace

fs::path InstalledBeside(const fs::path& executable) {
    // Two parent steps drop the program name and its folder: /opt/x/bin/game gives
    // /opt/x/share/arena/content.
    return executable.parent_path().parent_path() / "share" / "arena" / "content";
}

fs::path SourceTree() {
    return fs::path(ARENA_SOURCE_DIR) / "content";
}

fs::path Get() {
    if (!Override().empty()) return Override();
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = InstalledBeside(self);
        if (fs::is_directory(installed / "data", ec)) return installed;
    }
    return SourceTree();
}

void SetOverride(fs::path folder) {
    Override() = std::move(folder);
}

}  // namespace eng::ContentFolder
