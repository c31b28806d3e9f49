#include "base/file_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace varnel {
namespace {

// Closes a descriptor when the scope ends.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

FileResult Failure(FileProblem problem, int error = 0) { return FileResult{problem, error}; }

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file a path finally names: symbolic links followed (a relative link from its own
// directory), up to the depth the system allows. The last link's target may not exist yet.
bool FinalTarget(const std::string& path, std::filesystem::path& target, int& error) {
    namespace fs = std::filesystem;
    target = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
        fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            error = ec.value();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    error = ELOOP;
    return false;
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string DescribeFileProblem(const FileResult& result) {
    switch (result.problem) {
        case FileProblem::kNone: return "no problem";
        case FileProblem::kIsDirectory: return "is a directory";
        case FileProblem::kTooLarge: return "too large, or an input that does not end";
        case FileProblem::kTimedOut: return "the input did not end in time";
        case FileProblem::kCannotOpen:
        case FileProblem::kReadFailed:
        case FileProblem::kWriteFailed: break;
    }
    return std::strerror(result.error);
}

FileResult ReadWholeFile(const std::string& path, const FileReadLimits& limits,
                         std::string& content) {
    content.clear();
    // Non-blocking, so that opening a FIFO without a writer returns at once; poll does the
    // waiting, with a limit.
    Fd in{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) return Failure(FileProblem::kCannotOpen, errno);
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) return Failure(FileProblem::kReadFailed, errno);
    if (S_ISDIR(st.st_mode)) return Failure(FileProblem::kIsDirectory, EISDIR);
    if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > limits.maxBytes)
        return Failure(FileProblem::kTooLarge, EFBIG);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return Failure(FileProblem::kTimedOut, ETIMEDOUT);
        // With a caller to keep alive, the wait goes in slices, the caller's turn between them.
        long long wait = left.count();
        if (limits.whileWaiting) wait = std::min<long long>(wait, FileReadLimits::kWaitSliceMs);
        pollfd p{in.fd, POLLIN, 0};
        int ready = ::poll(&p, 1, static_cast<int>(wait));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Failure(FileProblem::kReadFailed, errno);
        if (ready == 0) {
            if (wait == left.count()) return Failure(FileProblem::kTimedOut, ETIMEDOUT);
            limits.whileWaiting();
            continue;
        }
        ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return Failure(FileProblem::kReadFailed, errno);
        if (n == 0) return {};
        if (content.size() + static_cast<size_t>(n) > limits.maxBytes) {
            content.clear();
            return Failure(FileProblem::kTooLarge, EFBIG);
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

FileResult ReplaceFile(const std::string& path, std::string_view content) {
    namespace fs = std::filesystem;
    fs::path target;
    int error = 0;
    if (!FinalTarget(path, target, error)) return Failure(FileProblem::kWriteFailed, error);

    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Failure(FileProblem::kIsDirectory, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        Fd out{::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC)};
        if (out.fd < 0) return Failure(FileProblem::kCannotOpen, errno);
        if (!WriteAll(out.fd, content)) return Failure(FileProblem::kWriteFailed, errno);
        return {};
    }

    fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    Fd out{::mkostemp(temp.data(), O_CLOEXEC)};
    if (out.fd < 0) return Failure(FileProblem::kWriteFailed, errno);
    auto fail = [&](int code) {
        ::unlink(temp.c_str());
        return Failure(FileProblem::kWriteFailed, code);
    };
    // mkostemp makes the file 0600; the result should look like the file it replaces.
    if (::fchmod(out.fd, exists ? st.st_mode & 07777 : NewFileMode()) != 0) return fail(errno);
    // Owner and group carry over only where the user may give them; a refusal keeps the user's.
    if (exists && ::fchown(out.fd, st.st_uid, st.st_gid) != 0) errno = 0;
    if (!WriteAll(out.fd, content) || ::fsync(out.fd) != 0) return fail(errno);
    if (::close(out.fd) != 0) {
        out.fd = -1;
        return fail(errno);
    }
    out.fd = -1;
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(errno);
    // The rename itself reaches the disk with the directory.
    Fd directory{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (directory.fd >= 0) ::fsync(directory.fd);
    return {};
}

}  // namespace varnel
