#pragma once
// Points the diagnostic log at a temporary file for one test and reads back what was written.

#include <string>

namespace varnel::test {

class LogCapture {
public:
    LogCapture();   // threshold 0, no time stamps, a fresh temporary file
    ~LogCapture();  // logging off again (threshold 99), file removed
    std::string Text() const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A fresh empty directory under the system's temporary directory, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);

}  // namespace varnel::test
