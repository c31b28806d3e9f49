#pragma once
// varnelctl's commands, each on the same core as the desktop program.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/workflows.h"
#include "tools/varnelctl/ctl_options.h"

namespace varnel::ctl {

// Where a run writes and how it reaches the UPS. The program uses its standard streams and the
// real links; tests run the commands in the same process against a virtual UPS.
struct CtlEnvironment {
    std::ostream* out = nullptr;  // results; standard output when null
    std::ostream* err = nullptr;  // messages and progress; standard error when null
    bool showProgress = false;    // progress lines on `err` (the program: when it is a terminal)
    // The connect step; ConnectUps when empty. It makes the current connection (0), or returns
    // why not with a line per port or device tried.
    std::function<LinkResult(const ConnectOptions&, std::vector<std::string>*)> connect;
};

// Runs the command of the options and returns the exit status.
int RunCtl(const CtlOptions& options, const CtlEnvironment& environment = {});

// A command line that could not be parsed: says why in the form the arguments ask for (the
// usage text, or --json's and --json-lines' message and errors) and returns the exit status.
int ReportUsageError(const std::vector<std::string>& args, const std::string& error,
                     std::ostream& out, std::ostream& err);

}  // namespace varnel::ctl
