#pragma once
// Reading and replacing the program's small text files (settings files, profiles) safely:
// a file is read once, whole, with bounds on its size and on the wait for its data; a file is
// replaced atomically, so a failure never leaves it half written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace varnel {

enum class FileProblem {
    kNone,
    kCannotOpen,   // open failed (error: errno)
    kIsDirectory,  // a directory, not a file
    kTooLarge,     // more than the limit, or an input that does not end (/dev/zero)
    kTimedOut,     // a pipe, FIFO or terminal whose input did not end within the time limit
    kReadFailed,   // a read error (error: errno)
    kWriteFailed,  // the temporary file could not be made, written or renamed (error: errno)
};

struct FileResult {
    FileProblem problem = FileProblem::kNone;
    int error = 0;  // errno where the problem has one
    bool Ok() const { return problem == FileProblem::kNone; }
};

// The problem in a few words for messages ("is a directory", "No such file or directory").
std::string DescribeFileProblem(const FileResult& result);

struct FileReadLimits {
    FileReadLimits(size_t maxBytes = 1024 * 1024, uint32_t timeoutMs = 30000,
                   std::function<void()> whileWaiting = {})
        : maxBytes(maxBytes), timeoutMs(timeoutMs), whileWaiting(std::move(whileWaiting)) {}

    size_t maxBytes;
    // Longest time the whole read may take. Only pipes, FIFOs and terminals ever wait: a FIFO
    // that no program writes to would otherwise block for ever.
    uint32_t timeoutMs;
    // Called about every kWaitSliceMs while the read waits for data, so that a window can
    // paint; the wait still ends at timeoutMs. Empty: nothing is called.
    std::function<void()> whileWaiting;
    static constexpr uint32_t kWaitSliceMs = 100;
};

// Reads the whole file at `path` into `content`, once: a regular file, a pipe or FIFO (process
// substitution, /dev/stdin) or a device. Refuses a directory, more than maxBytes (so an endless
// device such as /dev/zero ends), input that has not ended within timeoutMs, and a read error.
FileResult ReadWholeFile(const std::string& path, const FileReadLimits& limits,
                         std::string& content);

// Replaces the file at `path` by `content` atomically: a temporary file in the same directory,
// written and flushed to disk, then renamed over the target. The old file stays whole when
// anything fails. A symbolic link is followed, and its target replaced, so the link stays. An
// existing file keeps its permission bits (and, where the user may, its owner and group); a new
// file gets the usual 0666 less the umask. A target that exists but is no regular file (a
// device such as /dev/stdout, a FIFO) is written in place, as it cannot be renamed over.
FileResult ReplaceFile(const std::string& path, std::string_view content);

}  // namespace varnel
