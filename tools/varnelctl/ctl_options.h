#pragma once
// varnelctl's command line.

#include <string>
#include <vector>

#include "app/command_line.h"

namespace varnel::ctl {

struct CtlOptions {
    std::vector<std::string> ports;  // --port (repeatable)
    bool usbOnly = false;            // --usb
    bool serialOnly = false;         // --serial
    bool json = false;
    bool yes = false;
    bool write = false;  // load --write
    bool help = false;
    bool version = false;
    CVarnelCommandLineInfo log;  // --log[=LEVEL] --log-file --log-time --log-close
    std::string command;
    std::vector<std::string> arguments;
};

// Parses the arguments (without the program name). False with `error` set for a usage error.
bool ParseCtlOptions(const std::vector<std::string>& args, CtlOptions& options, std::string& error);

std::string CtlUsage();

// Exit statuses.
enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitNoUps = 2,
    kExitRefused = 3,
    kExitLinkFailure = 4,
    kExitInvalid = 5,
};

}  // namespace varnel::ctl
