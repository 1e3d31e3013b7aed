#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {

bool PreferenceFile(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    // A scratch folder of this process, emptied for each input (a corrupt file is moved aside).
    static const fs::path dir = fs::temp_directory_path() / ("arena-fuzz-prefs-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path file = dir / "preferences.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Log::Sink quiet = eng::Log::SetSink([](eng::LogLevel, std::string_view) {});
    bool held = true;
    {
        eng::PreferenceStore store(file);
        // The map answers for any key, and a value set reads back.
        store.GetString("");
        store.GetString("player");
        store.SetString("fuzz", "value");
        held = store.GetString("fuzz") == "value" && store.HasKey("fuzz");
    }
    eng::Log::SetSink(std::move(quiet));
    fs::remove_all(dir, ec);
    return held;
}

}  // namespace fuzz
