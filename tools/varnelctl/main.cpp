// varnelctl: configures a UPS from the command line, without a window.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/version.h"
#include "base/change_journal.h"
#include "tools/varnelctl/ctl_commands.h"
#include "tools/varnelctl/ctl_errors.h"
#include "tools/varnelctl/ctl_options.h"
#include "tools/varnelctl/json.h"
#include "tools/varnelctl/json_lines.h"

int main(int argc, char** argv) {
    using namespace varnel::ctl;
    std::vector<std::string> args(argv + 1, argv + argc);
    CtlOptions options;
    std::string error;
    if (!ParseCtlOptions(args, options, error)) {
        if (WantsJsonLines(args)) {
            const CtlError usage{ErrorKind::kUsage, "", "", error};
            WriteLine(std::cout, MessageLine("error", error, ""));
            WriteLine(std::cout, ErrorLine(usage));
            WriteLine(std::cout,
                      ResultLine(kExitUsage, Json::Object().Add("errors", ErrorsJson({usage}, kExitUsage))));
            return kExitUsage;
        }
        if (!WantsJson(args))
            std::fprintf(stderr, "varnelctl: %s\n\n%s", error.c_str(), CtlUsage().c_str());
        else
            std::fprintf(stderr, "{\"message\": {\"text\": %s, \"caption\": \"\"}}\n",
                         JsonString(error).c_str());
        if (WantsJson(args))
            std::printf("{\"errors\": %s}\n",
                        ErrorsJson({{ErrorKind::kUsage, "", "", error}}, kExitUsage).Dump().c_str());
        return kExitUsage;
    }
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
