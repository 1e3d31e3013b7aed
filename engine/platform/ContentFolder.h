// The folder the program reads its content from (scenes, templates, the catalogue, sounds).
//
// In this order: an override (the game's --content, tests), the installed content beside the
// executable (`<prefix>/share/arena/content` for `<prefix>/bin/<program>`), and the source tree's
// `content/` that the build was made from. The installed folder counts when it holds a `data/`
// folder, so an unrelated `share/arena` next to a build tree is not taken for one.
#pragma once

#include <filesystem>

namespace eng {

namespace ContentFolder {
std::filesystem::path Get();
// An empty path clears the override.
void SetOverride(std::filesystem::path folder);
// `<prefix>/share/arena/content` for an executable at `<prefix>/bin/<program>`.
std::filesystem::path InstalledBeside(const std::filesystem::path& executable);
// The source tree's content folder.
std::filesystem::path SourceTree();
}  // namespace ContentFolder

}  // namespace eng
