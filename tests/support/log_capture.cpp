/*
 * Provides temporary files for tests. TempDir makes a unique directory with mkdtemp and removes it
 * recursively. LogCapture makes a unique file with mkstemp, points the logger singleton at it with
 * every level logged, and on destruction closes the log, turns logging off and deletes the file.
 */
#include "tests/support/log_capture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/logger.h"

namespace varnel::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnel-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    // If mkdtemp fails, the unfilled pattern is kept as the path.
    path_ = made ? made : pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

LogCapture::LogCapture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "varnel-log-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    path_ = pattern;
    auto& log = CLogger::GetInstance();
    log.SetPath(path_);
    log.SetTimeStamps(false);
    log.SetCloseEachLine(false);
    log.SetThreshold(0);
}

LogCapture::~LogCapture() {
    auto& log = CLogger::GetInstance();
    // The log is closed before the file is removed.
    log.Close();
    log.SetThreshold(99);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
}

std::string LogCapture::Text() const { return ReadFile(path_); }

}  // namespace varnel::test
