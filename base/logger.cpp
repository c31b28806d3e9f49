#include "base/logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "base/clock.h"
#include "base/text.h"

namespace varnel {

CLogger& CLogger::GetInstance() {
    static CLogger instance;
    return instance;
}

CLogger::~CLogger() { Close(); }

void CLogger::SetPath(const std::string& path) {
    if (path != path_) Close();
    path_ = path;
}

void CLogger::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void CLogger::Write(int level, const char* format, ...) {
    if (level < threshold_) return;
    va_list args;
    va_start(args, format);
    std::string text = FirstCodePoints(VStringPrintf(format, args), kMaxCharacters);
    va_end(args);
    // Lines carry answers, file lines and values: their control characters are written visibly,
    // so that showing the log on a terminal cannot move the cursor or retitle the window. The
    // line end of the format stays.
    bool lineEnd = !text.empty() && text.back() == '\n';
    if (lineEnd) text.pop_back();
    text = VisibleText(text);
    if (lineEnd) text += '\n';
    WriteLine(text);
}

// The log is often named by a relative path in a folder others can write to: a symbolic link
// or a FIFO planted under its name must not make the program append to another file or hang.
// The last component is never followed, and only a regular file is written.
bool CLogger::Open() {
    // O_NONBLOCK: opening a FIFO nobody reads fails at once instead of waiting for a reader.
    const int fd =
        open(path_.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    std::string problem;
    struct stat st {};
    if (fd < 0) {
        problem = errno == ELOOP    ? "it is a symbolic link"
                  : errno == EISDIR ? "it is a directory"
                  : errno == ENXIO  ? "it is not a regular file (a FIFO or a device)"
                                    : std::string("it cannot be opened: ") + std::strerror(errno);
    } else if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = "it is not a regular file (a FIFO or a device)";
    }
    if (!problem.empty()) {
        if (fd >= 0) close(fd);
        ReportOpenFailure(problem);
        return false;
    }
    file_ = fdopen(fd, "a");
    if (!file_) {
        close(fd);
        return false;
    }
    device_ = st.st_dev;
    inode_ = st.st_ino;
    openError_.clear();
    return true;
}

void CLogger::ReportOpenFailure(const std::string& problem) {
    const std::string message =
        "the diagnostic log " + VisibleText(path_) + " is not written: " + problem +
        ". Remove it, or name another log file (--log-file " + "PATH, /F PATH).";
    // Once for each time the log is refused, not for every line it drops.
    if (message == openError_) return;
    openError_ = message;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// A file deleted or renamed by another program while we hold it open would swallow every
// later line; seeing that the path no longer names our file, we open it anew.
bool CLogger::FileVanished() const {
    struct stat st {};
    if (lstat(path_.c_str(), &st) != 0) return true;
    return st.st_dev != device_ || st.st_ino != inode_;
}

void CLogger::WriteLine(const std::string& text) {
    if (file_ && FileVanished()) Close();
    if (!file_ && !Open()) return;  // a file that cannot be opened drops the line (said once)
    if (timeStamps_) {
        LocalTime t = Wall().Now();
        scratch_ = StringPrintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                                t.hour, t.minute, t.second, t.millisecond);
        std::fputs(scratch_.c_str(), file_);
        std::fputs(" ", file_);
    }
    std::fwrite(text.data(), 1, text.size(), file_);
    if (closeEachLine_)
        Close();
    else
        std::fflush(file_);
}

}  // namespace varnel
