// The preference store: a persistent map from key to text, kept as one JSON object in one file
// (by default "preferences.json" in the data folder, DataFolder.h).
//
// Reads and writes work in memory; Save() flushes to the file without ever losing the previous
// state: it writes a temporary file beside it, syncs it to disk, renames it over the old file and
// syncs the folder. A crash before the rename leaves the old file as it was.
//
// A store file that cannot be read, is not JSON or not a JSON object is reported with one log line,
// moved aside under a timestamped name ("preferences.json.corrupt-20260105-143000"; never deleted)
// and the store starts empty. In an object, an entry whose value is not a string is set aside on its
// own: its JSON text is kept as a string under "<key>.corrupt-<time>" (one log line names both) and
// every other entry loads as usual; the next Save writes the repaired store.
//
// Opening also removes the temporary files that saves killed half-way left behind
// ("preferences.json.tmp-<pid>"): those whose process is gone, and any not written to for
// kStaleTemporarySeconds (the process id may have been reused). Keys and values are only data:
// they never name files.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class PreferenceStore {
public:
    static constexpr int kStaleTemporarySeconds = 600;

    // Opens the store kept in `file` (a missing file is an empty store).
    explicit PreferenceStore(std::filesystem::path file);

    // The process's store, in the data folder; opened on first use. Changing the data folder
    // (DataFolder::SetOverride) then calling ReopenShared() opens the store of the new folder;
    // unsaved changes of the old one are dropped.
    static PreferenceStore& Shared();
    static void ReopenShared();
    static std::filesystem::path DefaultFile();

    // An absent key reads as "".
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void SetString(std::string key, std::string value);
    void DeleteKey(std::string_view key);
    // Flushes to the file. False, with one log line, when the file cannot be written; the previous
    // file is then untouched.
    bool Save();

    // The clock that names files moved aside; null (the default) is the system's. Tests set one to
    // make two corruptions land in the same second.
    using WallClock = std::time_t (*)();
    static void SetClock(WallClock clock);

    const std::filesystem::path& file() const { return file_; }
    size_t size() const { return values_.size(); }
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    friend struct PreferenceStoreTestAccess;

    void Load();
    void MoveAside(const std::string& reason);
    void RemoveStaleTemporaries() const;
    // Save's two steps: the synced temporary file, then the rename over the store file.
    bool WriteTemporary(std::filesystem::path& temp);
    bool Commit(const std::filesystem::path& temp);

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    // Set when a corrupt file could not be moved aside: saving would destroy it, so it is refused.
    bool keepFile_ = false;
};

}  // namespace eng
