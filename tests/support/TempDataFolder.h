// A data folder of the test's own for as long as it lives: the preference store (and so the player's
// record) reads and writes there, and the folder is removed at the end. Declare it before the scene
// whose run manager saves when it goes, so the folder outlives that save.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace eng::test {

class TempDataFolder {
public:
    explicit TempDataFolder(const std::string& tag = "test")
        : dir_(std::filesystem::temp_directory_path() / ("arena-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        DataFolder::SetOverride(dir_);
        PreferenceStore::ReopenShared();
    }
    ~TempDataFolder() {
        DataFolder::SetOverride({});
        PreferenceStore::ReopenShared();
        std::filesystem::remove_all(dir_);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace eng::test
