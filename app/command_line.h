#pragma once
// The program's command line. Only the diagnostic log is configured by it ("L"/"LOG" [level],
// "F"/"FILE" [path], "T"/"TIME", "C"/"CLOSE", after "/" or "-", any case), plus the ports to
// probe instead of discovery ("--port PATH", repeatable), "--help" and "--version".
//
// Linux paths begin with "/": an argument beginning with "/" is a flag only when the text after
// the "/" is one of the flag names above; otherwise it is a plain parameter (a path).

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

class CVarnelCommandLineInfo {
public:
    // Parses the arguments (without the program name), left to right.
    void Parse(const std::vector<std::string>& arguments);

    bool logEnabled = false;
    bool timeStamps = false;
    bool closeEachLine = false;
    int32_t logLevel = 0;
    std::string logPath = "Varnel.log";
    std::vector<std::string> ports;
    bool help = false;
    bool version = false;
    // Flags that mean nothing to this program (reported, otherwise ignored).
    std::vector<std::string> unknownFlags;

private:
    void ParseFlag(const std::string& name);
    void ParseParameter(const std::string& text);

    // What the next plain parameter is.
    enum NextParameter { kLogPath = 0, kLevel = 1, kPathAfterFile = 2 };
    NextParameter next_ = kLogPath;
};

// Reads a log level: optional sign and decimal digits; anything else, or a value outside the
// 32-bit range, gives 0.
int32_t ParseLogLevel(const std::string& text);

// The --help text of the desktop program.
std::string VarnelUsage();

}  // namespace varnel
