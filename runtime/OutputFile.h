// The files a program writes on request (--summary, --dump-scene, --screenshot, --record) and the
// rules every one of them follows, as the usage text states them:
//   - a regular file or a new name is written to a fresh temporary file beside it, synced and renamed
//     over, so the path holds either the whole new file or what it held before; an existing file
//     keeps its permission bits;
//   - a symbolic link is followed (to 40 levels) and its final target written that way, so the link
//     stays a link; a link to nothing creates its target;
//   - a FIFO or a character device (/dev/stdout, /dev/null, a terminal) is written to directly, never
//     replaced; a FIFO must have a reader when the file is written, or the write fails at once;
//   - a directory, a socket or a block device is refused, and so is a path whose folder does not
//     exist or is not a folder.
// Failures come back as a message naming the reason ("is a directory", "No space left on device");
// nothing here prints or exits.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// What WriteOutputFile would do with `path`, checked without writing anything: false with `error`
// when the rules refuse it (a program checks its output paths before a run starts).
bool CheckOutputPath(const std::string& path, std::string& error);

// Writes `bytes` to `path` by the rules; false with `error` when anything failed.
bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace rt
