// A fresh folder of the test's own, made with mkdtemp in the temporary folder (so two test runs at
// once never share it) and removed with everything in it at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace eng::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("arena-" + tag + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace eng::test
