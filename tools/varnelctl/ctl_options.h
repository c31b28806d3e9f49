#pragma once
// varnelctl's command line.

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/workflows.h"

namespace varnel::ctl {

struct CtlOptions {
    std::vector<std::string> ports;  // --port (repeatable)
    bool usbOnly = false;            // --usb
    bool serialOnly = false;         // --serial
    bool json = false;       // --json, and --json-lines too
    bool jsonLines = false;  // --json-lines
    bool yes = false;
    unsigned waitSeconds = kDefaultConnectWaitSeconds;  // --wait: for another Varnel program that holds the UPS
    bool write = false;  // load --write
    bool check = false;  // set --check
    std::string file;    // set --file FILE
    std::string since;   // history --since TIME
    std::string key;     // history --key KEY
    bool help = false;
    bool version = false;
    CVarnelCommandLineInfo log;  // --log[=LEVEL] --log-file --log-time --log-close
    std::string command;
    std::vector<std::string> arguments;
};

// Parses the arguments (without the program name). False with `error` set for a usage error.
bool ParseCtlOptions(const std::vector<std::string>& args, CtlOptions& options, std::string& error);

std::string CtlUsage();

// Exit statuses. Each failure kind (ctl_errors.h) stands for one of them.
enum ExitStatus : int {
    kExitOk = 0,
    kExitUsage = 1,        // usage error, or a confirmation not given
    kExitNoUps = 2,        // no UPS found
    kExitRefused = 3,      // "NAK", a value not kept, a function the UPS does not have
    kExitLinkFailure = 4,  // link lost, no answer, exchange failed; a setting not read
    kExitInvalid = 5,      // unknown key, invalid value, unreadable or unwritable file or journal
};

// Whether the arguments ask for JSON output (before any "--"), for reporting a usage error in
// the form asked for even when the arguments cannot be parsed.
bool WantsJson(const std::vector<std::string>& args);
// Whether they ask for --json-lines (before any "--").
bool WantsJsonLines(const std::vector<std::string>& args);

}  // namespace varnel::ctl
