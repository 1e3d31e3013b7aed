/*
 * Writes a block of bytes to a path, either by putting a freshly written file in its place or by
 * writing into an existing stream. Both public functions start with Resolve, which follows links
 * and fills a Target with the final path, its kind and its mode; CheckOutputPath stops there,
 * while WriteOutputFile passes the Target on to WriteStream or ReplaceFile. Nothing is remembered
 * between calls, so a write resolves the path again even when a check came before it.
 */
#include "runtime/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {
namespace {

enum class Kind {
    New,      // nothing there yet: created by rename
    Regular,  // replaced by rename, keeping its permission bits
    Stream,   // a FIFO or a character device: written to directly
};

struct Target {
    std::string path;  // after following symbolic links
    Kind kind = Kind::New;
    // Filled for Regular only; ReplaceFile puts these bits on the temporary file.
    mode_t mode = 0;
};

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can be passed to
// stat and open as it is.
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Errno(int err) {
    return std::strerror(err);
}

// Each pass of the loop looks at one name with lstat, which sees a link itself and not its target.
bool Resolve(const std::string& path, Target& out, std::string& error) {
    if (path.empty()) {
        error = "no path given";
        return false;
    }
    std::string p = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            // These two errors mean the name is not there; the folder check below then finds the
            // more exact reason or accepts a new file.
            if (errno != ENOENT && errno != ENOTDIR) {
                error = Errno(errno);
                return false;
            }
            const std::string folder = Folder(p);
            struct stat fs {};
            if (::stat(folder.c_str(), &fs) != 0) {
                error = "the folder '" + folder + "' " +
                        (errno == ENOENT ? "does not exist" : "is unusable: " + Errno(errno));
                return false;
            }
            if (!S_ISDIR(fs.st_mode)) {
                error = "'" + folder + "' is not a folder";
                return false;
            }
            // Creating the temporary file and renaming it both need write permission on the
            // folder, not on the file.
            if (::access(folder.c_str(), W_OK) != 0) {
                error = "the folder '" + folder + "': " + Errno(errno);
                return false;
            }
            out = {p, Kind::New, 0};
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            // 40 links may be followed and the next one fails, so a cycle such as a -> b -> a
            // ends.
            if (links == 40) {
                error = "too many levels of symbolic links";
                return false;
            }
            // A link to a stream is opened through the link: the pipe behind /dev/stdout has no
            // name a path could reach ("pipe:[1234]").
            struct stat target {};
            if (::stat(p.c_str(), &target) == 0 && (S_ISFIFO(target.st_mode) || S_ISCHR(target.st_mode))) {
                out = {p, Kind::Stream, 0};
                return true;
            }
            std::string link(PATH_MAX, '\0');
            const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
            // readlink cuts a long target without an error, so a completely filled buffer counts
            // as too long.
            if (n < 0 || static_cast<size_t>(n) >= link.size()) {
                error = n < 0 ? Errno(errno) : "the symbolic link's target is too long";
                return false;
            }
            link.resize(static_cast<size_t>(n));
            // A relative target starts at the link's own folder: "out/last" pointing to "run1"
            // becomes "out/run1".
            p = link.front() == '/' ? link : Folder(p) + "/" + link;
            continue;
        }
        switch (st.st_mode & S_IFMT) {
            case S_IFREG:
                // The mask drops the file type and keeps the permission, set-ID and sticky bits.
                out = {p, Kind::Regular, static_cast<mode_t>(st.st_mode & 07777)};
                break;
            case S_IFIFO:
            case S_IFCHR:
                out = {p, Kind::Stream, 0};
                break;
            case S_IFDIR:
                error = "is a directory";
                return false;
            case S_IFSOCK:
                error = "is a socket";
                return false;
            case S_IFBLK:
                error = "is a block device";
                return false;
            default:
                error = "is not a file";
                return false;
        }
        // A file the user may not write stays as it is, as it would with a shell redirection.
        if (::access(p.c_str(), W_OK) != 0) {
            error = Errno(errno);
            return false;
        }
        return true;
    }
}

// One write may take only part of the bytes, so it repeats with the rest. On false, errno still
// holds the failed write's reason for the caller.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool WriteStream(const Target& t, std::string_view bytes, std::string& error) {
    // Opened without blocking, so a FIFO nobody reads fails at once instead of hanging the exit.
    const int fd = ::open(t.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENXIO ? "no process reads from the FIFO" : Errno(errno);
        return false;
    }
    // Checks the opened descriptor, since the path may have come to name something else after
    // Resolve looked at it.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        ::close(fd);
        error = "it changed into another kind of file while being written";
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The descriptor blocks again by now, so a slow reader makes write wait instead of failing
    // with EAGAIN.
    bool ok = WriteAll(fd, bytes);
    // Saved before close, which can overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) error = Errno(err);
    return ok;
}

bool ReplaceFile(const Target& t, std::string_view bytes, std::string& error) {
    std::string temp;
    int fd = -1;
    // Tries "x.tmp-PID", then "x.tmp-PID-1" up to "-99". O_EXCL refuses a name that exists, and
    // only that error leads to another try.
    for (int n = 0; n < 100 && fd < 0; ++n) {
        temp = t.path;
        temp.append(".tmp-").append(std::to_string(::getpid()));
        if (n > 0) temp.append("-").append(std::to_string(n));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create a temporary file beside it: " + Errno(errno);
        return false;
    }
    // Stops at the first failing step, so errno names it. The data is synced before the rename, so
    // the final name is not given to a file whose contents could still be lost in a crash.
    bool ok =
        (t.kind != Kind::Regular || ::fchmod(fd, t.mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    if (ok && ::rename(temp.c_str(), t.path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = Errno(err);
        return false;
    }
    // Syncing the folder puts the rename itself on disk. The new file is already in place here, so
    // this step does not affect the result.
    if (const int dir = ::open(Folder(t.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

bool CheckOutputPath(const std::string& path, std::string& error) {
    Target t;
    return Resolve(path, t, error);
}

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error) {
    Target t;
    if (!Resolve(path, t, error)) return false;
    return t.kind == Kind::Stream ? WriteStream(t, bytes, error) : ReplaceFile(t, bytes, error);
}

}  // namespace rt
