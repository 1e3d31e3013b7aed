// Replays every file of the fuzz corpus (tests/fuzz/corpus/<target>/: seeds, and the inputs that
// once crashed a target) through the same entry functions the fuzz targets call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzEntries.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    bool (*entry)(const uint8_t*, size_t);
};

TEST(FuzzCorpus, EveryStoredInputPassesItsTarget) {
    const Target targets[] = {
        {"content", fuzz::ContentFile},
        {"preferences", fuzz::PreferenceFile},
        {"record", fuzz::PlayerRecord},
        {"settings", fuzz::StoredSettings},
    };
    const fs::path root = fs::path(ARENA_SOURCE_DIR) / "tests/fuzz/corpus";
    for (const Target& t : targets) {
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(root / t.folder))
            if (e.is_regular_file()) files.push_back(e.path());
        ASSERT_FALSE(files.empty()) << "no corpus for " << t.folder;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(t.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
                << t.folder << "/" << file.filename().string();
        }
    }
}

}  // namespace
