#pragma once
// The diagnostic log: printf-style lines with a level, dropped below a threshold, optionally
// time-stamped, appended to a file that is flushed (or closed) after every line.
//
// Formats are always the program's own texts; commands, answers and file lines travel only as
// arguments. The format attribute lets the compiler hold every caller to that.

#include <cstdio>
#include <string>

namespace varnel {

class CLogger {
public:
    static CLogger& GetInstance();
    virtual ~CLogger();

    // Formats like printf, cuts the text to 259 characters and writes it, its control
    // characters (but the final line end) and invalid bytes as escapes (VisibleText). An
    // argument that may hold a NUL is passed through VisibleText first, or it would end there.
    void Write(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Writes already formatted text (no line end is added).
    void WriteLine(const std::string& text);

    void SetPath(const std::string& path);
    const std::string& GetPath() const { return path_; }
    void SetTimeStamps(bool on) { timeStamps_ = on; }
    void SetCloseEachLine(bool on) { closeEachLine_ = on; }
    void SetThreshold(int level) { threshold_ = level; }
    int GetThreshold() const { return threshold_; }
    // Closes the file (the next line opens it again). Used by tests and at reconfiguration.
    void Close();
    // Why the log file was last refused (a symbolic link, a directory, a FIFO, ...), as said
    // on standard error; empty while it is written.
    const std::string& GetOpenError() const { return openError_; }

    static constexpr size_t kMaxCharacters = 259;

    CLogger() = default;

private:
    bool Open();
    bool FileVanished() const;
    void ReportOpenFailure(const std::string& problem);

    bool timeStamps_ = false;
    bool closeEachLine_ = false;
    int threshold_ = 0;
    std::string scratch_;
    std::string path_ = "Varnel.log";
    FILE* file_ = nullptr;
    std::string openError_;
    unsigned long long device_ = 0, inode_ = 0;
};

}  // namespace varnel

// Every diagnostic line of the system is written at level 2.
#define VARNEL_LOG(...) ::varnel::CLogger::GetInstance().Write(2, __VA_ARGS__)
