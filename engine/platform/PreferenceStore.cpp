/*
 * Keeps string preferences in a sorted map and moves them to and from one JSON file. Opening a
 * store first clears out abandoned temporary files, then loads; a file that fails to load goes
 * through MoveAside, which may leave the store refusing to save. Saving runs WriteTemporary and
 * then Commit, and the second runs only if the first succeeded. The process-wide store and the
 * replaceable clock live in function-local statics, created on first use.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/reflect/JsonText.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<PreferenceStore>& SharedSlot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

PreferenceStore::WallClock& ClockSlot() {
    static PreferenceStore::WallClock clock = nullptr;
    return clock;
}

// UTC, so names do not depend on the time zone; the text, such as 20260105-143000, is 15
// characters and fits the buffer.
std::string Timestamp() {
    std::time_t now = ClockSlot() != nullptr ? ClockSlot()() : std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// write may take only part of the data or be interrupted by a signal, so this continues from the
// bytes already written until all are out. On false, errno still holds the cause.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Syncing the directory makes a rename inside it durable. This is best effort: a failure is not
// reported, as the new file is already in place by then. An empty path means the working
// directory.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

void PreferenceStore::SetClock(WallClock clock) {
    ClockSlot() = clock;
}

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    RemoveStaleTemporaries();
    Load();
}

fs::path PreferenceStore::DefaultFile() {
    return DataFolder::Get() / "preferences.json";
}

PreferenceStore& PreferenceStore::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<PreferenceStore>(DefaultFile());
    return *slot;
}

// Destroys the store, so references obtained from Shared() earlier dangle; the next Shared() call
// reads the file again.
void PreferenceStore::ReopenShared() {
    SharedSlot().reset();
}

// An absent key and a stored empty string look the same here; HasKey tells them apart.
std::string PreferenceStore::GetString(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::SetString(std::string key, std::string value) {
    values_[std::move(key)] = std::move(value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        MoveAside("it cannot be read");
        return;
    }
    // The depth-limited reader: a value nested thousands deep would otherwise overflow the stack
    // when a bad entry is turned back into text below.
    Json j;
    JsonTextError parseError;
    JsonTextOptions parseOptions;
    parseOptions.lastDuplicateWins = true;
    if (!ParseJsonText(text.str(), j, parseError, parseOptions)) {
        MoveAside("it is not valid JSON");
        return;
    }
    if (!j.is_object()) {
        MoveAside("it is not a JSON object");
        return;
    }
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::pair<std::string, std::string>> bad;  // key, the value's JSON text
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.value().is_string()) {
            values.emplace(it.key(), it.value().get<std::string>());
        } else {
            bad.emplace_back(it.key(), it.value().dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
    std::sort(bad.begin(), bad.end());  // one line per key, in key order
    const std::string stamp = Timestamp();
    for (auto& [key, text] : bad) {
        std::string aside = key + ".corrupt-" + stamp;
        // The new name must clash neither with entries already taken over nor with any key in the
        // file. If "a" holds 5 and "a.corrupt-20260105-143000" exists, the text "5" goes under
        // "a.corrupt-20260105-143000-2".
        for (int n = 2; values.count(aside) != 0 || j.contains(aside); ++n)
            aside = key + ".corrupt-" + stamp + "-" + std::to_string(n);
        Log::Warning("Preference store '" + file_.string() + "': the value of '" + key +
                     "' is not a string; it was kept as text under '" + aside + "'");
        values.emplace(std::move(aside), std::move(text));
    }
    values_ = std::move(values);
}

void PreferenceStore::RemoveStaleTemporaries() const {
    const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string pid = name.substr(prefix.size());
        // At most nine digits keeps the number within a 32-bit pid_t, so the conversion below can
        // neither throw nor overflow.
        if (pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // is_regular_file follows links, so links need their own test.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
        // A process that still runs may be saving right now; one that is gone never will.
        const auto owner = static_cast<pid_t>(std::stol(pid));
        // Signal 0 delivers nothing and only checks that the process exists. Only ESRCH proves it
        // gone; EPERM, for instance, means it runs under another user. The owner > 0 test matters
        // because kill with 0 addresses the caller's own process group.
        const bool gone = owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH;
        const auto written = entry.last_write_time(ec);
        // If the time cannot be read, the file does not count as old, and only a vanished owner
        // lets it be removed.
        const bool old = !ec && now - written > std::chrono::seconds(kStaleTemporarySeconds);
        if (!gone && !old) continue;
        if (fs::remove(entry.path(), ec)) {
            Log::Info("Preference store: removed '" + entry.path().string() +
                      "', left by a save that never finished");
        }
    }
}

// Leaves the store empty whether or not the rename works. Only a failed rename sets keepFile_,
// which nothing here clears again, so this object refuses every later Save.
void PreferenceStore::MoveAside(const std::string& reason) {
    values_.clear();
    std::string base = file_.string() + ".corrupt-" + Timestamp();
    fs::path aside = base;
    std::error_code ec;
    // Renaming onto an existing file would replace it, so a second corruption within one second
    // gets "-1", a third "-2".
    for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file_, aside, ec);
    if (ec) {
        keepFile_ = true;
        Log::Warning("Preference store '" + file_.string() + "' is unusable (" + reason +
                     ") and could not be moved aside (" + ec.message() +
                     "); starting empty, saving disabled");
        return;
    }
    Log::Warning("Preference store '" + file_.string() + "' is unusable (" + reason + "); moved to '" +
                 aside.string() + "', starting empty");
}

// Sets temp to the path used, which Commit then needs. On failure the store file has not been
// touched, and a partly written temporary is removed.
bool PreferenceStore::WriteTemporary(fs::path& temp) {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values_) j[k] = v;
    // Text that is not valid UTF-8 cannot be stored in JSON as it is; such bytes are replaced.
    std::string data = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    // It sits in the same folder because rename cannot cross file systems. The process id keeps
    // two processes from writing to one temporary, and RemoveStaleTemporaries reads it back from
    // the name.
    temp = file_.string() + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Warning("Preference store: cannot write '" + temp.string() + "': " + std::strerror(errno));
        return false;
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at incomplete contents.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Saved now because close and remove may overwrite errno before the warning is built.
    int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        fs::remove(temp, ec);
        Log::Warning("Preference store: cannot write '" + temp.string() + "': " + std::strerror(err));
    }
    return ok;
}

bool PreferenceStore::Commit(const fs::path& temp) {
    // rename replaces the target in one step, so readers see either the old file or the new one,
    // never a mixture.
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        int err = errno;
        std::error_code ec;
        fs::remove(temp, ec);
        Log::Warning("Preference store: cannot replace '" + file_.string() + "': " + std::strerror(err));
        return false;
    }
    SyncFolder(file_.parent_path());
    return true;
}

bool PreferenceStore::Save() {
    if (keepFile_) {
        Log::Warning("Preference store: not saving over the unusable file '" + file_.string() + "'");
        return false;
    }
    fs::path temp;
    return WriteTemporary(temp) && Commit(temp);
}

}  // namespace eng
