/*
 * Parses the program's argument list, left to right, into the public fields of
 * CVarnelCommandLineInfo. Parse handles --port, --help and --version itself. It hands any other
 * dash argument, and any slash argument that names a known flag, to ParseFlag; everything else
 * goes to ParseParameter. The private next_ field carries state between calls: a log flag decides
 * whether the next plain parameter is read as a level or as a path, and every parameter sets it
 * back to path.
 */
#include "app/command_line.h"

#include <strings.h>

#include <climits>

#include "base/text.h"

namespace varnel {
namespace {

// strcasecmp ignores case, so "l", "Log" and "LOG" all match the same flag.
bool Is(const std::string& name, const char* flag) { return strcasecmp(name.c_str(), flag) == 0; }

// Used only for arguments that begin with "/", so "/home/u/x.log" stays a path while "/c" is a
// flag.
bool IsKnownFlag(const std::string& name) {
    for (const char* flag : {"L", "LOG", "F", "FILE", "T", "TIME", "C", "CLOSE"})
        if (Is(name, flag)) return true;
    return false;
}

}  // namespace

int32_t ParseLogLevel(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    // A single leading sign is consumed; for "-5", negative becomes true and i moves to 1.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Empty text, a bare sign or a first character that is not a digit gives 0.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Allowing INT32_MAX + 1 lets "-2147483648" through; a longer digit run returns 0 here
        // before the long long can overflow.
        if (value > static_cast<long long>(INT32_MAX) + 1) return 0;
    }
    if (negative) value = -value;
    // An unsigned "2147483648" passes the loop but is rejected here.
    if (value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<int32_t>(value);
}

// The flag sets next_ so that its optional argument is taken from the following plain parameter.
void CVarnelCommandLineInfo::ParseFlag(const std::string& name) {
    if (Is(name, "L") || Is(name, "LOG")) {
        logEnabled = true;
        next_ = kLevel;
    } else if (Is(name, "F") || Is(name, "FILE")) {
        timeStamps = true;
        next_ = kPathAfterFile;
    } else if (Is(name, "T") || Is(name, "TIME")) {
        timeStamps = true;
    } else if (Is(name, "C") || Is(name, "CLOSE")) {
        closeEachLine = true;
    } else {
        // Stored without its leading "-" or "/".
        unknownFlags.push_back(name);
    }
}

void CVarnelCommandLineInfo::ParseParameter(const std::string& text) {
    // kLevel reads a level; both kLogPath and kPathAfterFile take a path.
    if (next_ == kLevel)
        logLevel = ParseLogLevel(text);
    else
        logPath = text;
    // Only the first parameter after /L is a level: "/L 3 x.log" gives level 3 and path x.log.
    next_ = kLogPath;
}

void CVarnelCommandLineInfo::Parse(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // A trailing "--port" with no value falls through to the dash branch and is recorded as
        // the unknown flag "-port".
        if (arg == "--port" && i + 1 < arguments.size()) {
            ports.push_back(arguments[++i]);
        } else if (arg.rfind("--port=", 0) == 0) {
            // 7 is the length of "--port="; "--port=" on its own adds an empty path.
            ports.push_back(arg.substr(7));
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            ParseFlag(arg.substr(1));
        } else if (arg.size() > 1 && arg[0] == '/' && IsKnownFlag(arg.substr(1))) {
            ParseFlag(arg.substr(1));
        } else {
            ParseParameter(arg);
        }
    }
}

std::string VarnelUsage() {
    return "Usage: varnel [--port PATH]... [/L [LEVEL]] [/F [PATH]] [/T] [/C] [LOGFILE]\n"
           "       varnel --help | --version\n"
           "Reads and changes the settings of a UPS attached by USB or a serial port.\n"
           "\n"
           "  --port PATH       try this serial device instead of the discovered serial ports\n"
           "                    (repeatable), e.g. the pseudo-terminal of the virtual UPS\n"
           "  --help            show this text and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Diagnostic log (flags begin with \"/\" or \"-\", in any case):\n"
           "  /L, /LOG [LEVEL]  write the diagnostic log; every line is level 2, so LEVEL 3 or\n"
           "                    more writes nothing\n"
           "  /F, /FILE [PATH]  the log file (default Varnel.log); also turns on time stamps\n"
           "  /T, /TIME         begin every log line with the local time\n"
           "  /C, /CLOSE        close the log file after every line\n"
           "  LOGFILE           a plain parameter is the log file as well\n"
           "An argument that begins with \"/\" is a flag only when it names one of these flags,\n"
           "so absolute paths can be given as they are.\n";
}

}  // namespace varnel
