// varnelctl: configures a UPS from the command line, without a window.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/version.h"
#include "base/change_journal.h"
#include "tools/varnelctl/ctl_commands.h"
#include "tools/varnelctl/ctl_options.h"

int main(int argc, char** argv) {
    using namespace varnel::ctl;
    std::vector<std::string> args(argv + 1, argv + argc);
    CtlOptions options;
    std::string error;
    if (!ParseCtlOptions(args, options, error))
        return ReportUsageError(args, error, std::cout, std::cerr);
    if (options.help) {
        std::fputs(CtlUsage().c_str(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("varnelctl %s\n", VARNEL_VERSION);
        return kExitOk;
    }
    // Ended by a signal in the middle of a write, varnelctl still records it first.
    varnel::HoldStopSignalsAroundWrites();
    CtlEnvironment environment;
    environment.showProgress = isatty(STDERR_FILENO);
    return RunCtl(options, environment);
}
