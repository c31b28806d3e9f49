#pragma once
// varnelctl's commands, each on the same core as the desktop program.

#include "tools/varnelctl/ctl_options.h"

namespace varnel::ctl {

// Runs the command of the options and returns the exit status.
int RunCtl(const CtlOptions& options);

}  // namespace varnel::ctl
