#include "base/logger.h"

#include <sys/stat.h>

#include <cstdarg>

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

bool CLogger::Open() {
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) return false;
    struct stat st {};
    if (fstat(fileno(file_), &st) == 0) {
        device_ = st.st_dev;
        inode_ = st.st_ino;
    }
    return true;
}

// A file deleted or renamed by another program while we hold it open would swallow every
// later line; seeing that the path no longer names our file, we open it anew.
bool CLogger::FileVanished() const {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0) return true;
    return st.st_dev != device_ || st.st_ino != inode_;
}

void CLogger::WriteLine(const std::string& text) {
    if (file_ && FileVanished()) Close();
    if (!file_ && !Open()) return;  // a file that cannot be opened drops the line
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
