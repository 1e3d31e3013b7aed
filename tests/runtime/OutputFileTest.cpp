// Output files: whole-or-untouched regular files, links followed, streams written through, and every
// other kind of path refused with its reason.
#include "runtime/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace rt {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own under the system's temporary path. The process id in
// the name keeps test programs running side by side apart.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("arena-output-" + std::to_string(::getpid()));
        // Process ids are reused, so a run that was killed may have left a folder of this name;
        // its entries would upset the exact lists that Entries() is compared with.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so a link to /dev/null
    // goes and the device stays.
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // A file that cannot be opened reads as an empty string, so a missing file shows up as a text
    // mismatch.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next line runs.
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Nothing but the named entries: no temporary left behind.
    std::vector<std::string> Entries() const {
        // The order of directory_iterator is unspecified, hence the sort. Only the top level is
        // listed: "sub" counts as one entry whatever it holds, and a link appears under its own
        // name.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(OutputFileTest, RegularFilesAreReplacedWholeAndLinksStayLinks) {
    std::string error;
    // A new name, then the same file again: replaced, keeping the permissions it was given.
    ASSERT_TRUE(WriteOutputFile(Path("a.json"), "first", error)) << error;
    // Mode 0640 is unlike what a newly made file gets under the common umask 022 (0644), so the
    // check below notices a replacement that drops the old permissions.
    fs::permissions(Path("a.json"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteOutputFile(Path("a.json"), "second", error)) << error;
    EXPECT_EQ(Read(Path("a.json")), "second");
    EXPECT_EQ(fs::status(Path("a.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A chain of links (one relative) reaches the file: the target changes, the links stay.
    fs::create_directory(dir / "sub");
    Write(dir / "sub" / "target.json", "old");
    // A relative link is resolved from the folder that holds it, not from the working directory.
    // The chain runs outer, inner, sub/target.json.
    fs::create_symlink("sub/target.json", dir / "inner");
    fs::create_symlink(dir / "inner", dir / "outer");
    ASSERT_TRUE(WriteOutputFile(Path("outer"), "through", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "outer") && fs::is_symlink(dir / "inner"));
    EXPECT_EQ(Read(dir / "sub" / "target.json"), "through");
    // A link to nothing makes its target.
    fs::create_symlink("sub/made.json", dir / "dangling");
    ASSERT_TRUE(WriteOutputFile(Path("dangling"), "made", error)) << error;
    EXPECT_EQ(Read(dir / "sub" / "made.json"), "made");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.json", "dangling", "inner", "outer", "sub"}));
}

TEST_F(OutputFileTest, StreamsAreWrittenThroughNeverReplaced) {
    std::string error;
    ASSERT_TRUE(WriteOutputFile("/dev/null", "gone", error)) << error;
    // Renaming a finished file over the path would turn the device into a regular file; this check
    // would show it.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_symlink("/dev/null", dir / "null-link");
    ASSERT_TRUE(WriteOutputFile(Path("null-link"), "gone", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "null-link"));

    // A FIFO with a reader gets the bytes; without one the write fails at once instead of hanging.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    // No thread has the FIFO open yet, so this is the case without a reader.
    EXPECT_FALSE(WriteOutputFile(Path("fifo"), "nobody", error));
    EXPECT_EQ(error, "no process reads from the FIFO");
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, so this has to run on a second
    // thread. read returns 0 once the writer has closed its end, which ends the loop.
    std::thread reader([&] {
        const int fd = ::open(Path("fifo").c_str(), O_RDONLY);
        char buf[64];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) received.append(buf, static_cast<size_t>(n));
        ::close(fd);
    });
    bool written = false;
    // The new thread may not have reached open() yet, so a refused write is tried again, up to 500
    // times with 2 ms between, about a second. The loop stops at the first success, so the text is
    // sent once.
    for (int i = 0; i < 500 && !written; ++i) {  // until the reader has opened its end
        written = WriteOutputFile(Path("fifo"), "{\"kills\": 3}\n", error);
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The reader thread appends to `received`, so it may be compared only after the join.
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(received, "{\"kills\": 3}\n");
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fifo", "null-link"}));
}

TEST_F(OutputFileTest, EverythingElseIsRefusedWithItsReasonAndLeftAsItWas) {
    fs::create_directory(dir / "folder");
    Write(dir / "plain", "keep");
    Write(dir / "readonly", "keep");
    fs::permissions(dir / "readonly", fs::perms::owner_read);
    fs::create_symlink("folder", dir / "folder-link");
    // This link names itself, so following it never ends at a file.
    fs::create_symlink("loop", dir / "loop");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", Path("socket").c_str());
    // bind() alone creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const bool root = ::geteuid() == 0;  // root may write a read-only file, as a shell would let it

    // Each row pairs a path with the exact reason expected. For root the read-only row gets an
    // empty path, which the loop skips; the true empty-path row is told apart by its reason.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Path("folder"), "is a directory"},
        {Path("folder-link"), "is a directory"},
        {Path("socket"), "is a socket"},
        {Path("loop"), "too many levels of symbolic links"},
        {Path("missing/out.json"),
         std::string("the folder '").append(Path("missing")).append("' does not exist")},
        {Path("plain/out.json"), std::string("'").append(Path("plain")).append("' is not a folder")},
        {"", "no path given"},
        {root ? "" : Path("readonly"), "Permission denied"},
    };
    for (const auto& [path, reason] : cases) {
        if (path.empty() && reason != "no path given") continue;
        std::string error;
        // The check and the write must refuse with the same words. Clearing `error` in between
        // keeps the first call's text from passing for the second's.
        EXPECT_FALSE(CheckOutputPath(path, error)) << path;
        EXPECT_EQ(error, reason) << path;
        error.clear();
        EXPECT_FALSE(WriteOutputFile(path, "new", error)) << path;
        EXPECT_EQ(error, reason) << path;
    }
    // Not every machine has this device, so the case runs only where it exists, and it calls only
    // the check, never the write.
    if (fs::exists("/dev/loop0") && fs::is_block_file("/dev/loop0")) {
        std::string error;
        EXPECT_FALSE(CheckOutputPath("/dev/loop0", error));
        EXPECT_EQ(error, "is a block device");
    }
    ::close(sock);
    EXPECT_EQ(Read(dir / "plain"), "keep");
    EXPECT_EQ(Read(dir / "readonly"), "keep");
    EXPECT_TRUE(fs::is_directory(dir / "folder") && fs::is_empty(dir / "folder"));
    // The list also proves that the refused "missing/out.json" did not create its folder.
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"folder", "folder-link", "loop", "plain", "readonly", "socket"}));
}

}  // namespace
}  // namespace rt
