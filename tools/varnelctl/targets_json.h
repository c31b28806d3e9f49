#pragma once
// The ports and devices a connect tries, as varnelctl prints them with --json (`ports`, and the
// "no UPS found" error): each with its access and, where known, the node's owner, group and
// mode, whether the user is in that group, who holds it, and which driver holds a USB UPS.

#include <string>

#include "link/connect_targets.h"
#include "link/device_lock.h"

namespace varnel::ctl {

// {"program": "varnelctl", "pid": 1234, "ours": true}
std::string HolderJson(const DeviceHolder& holder);
// The members "serial": [...], "usb": [...] (no braces), for an object that holds them.
std::string TargetsJsonMembers(const ConnectTargets& targets);

}  // namespace varnel::ctl
