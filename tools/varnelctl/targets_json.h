#pragma once
// The ports and devices a connect tries, as varnelctl prints them with --json (`ports`, and the
// "no UPS found" failure): each with its access and, where known, the node's owner, group and
// mode, whether the user is in that group, who holds it, and which driver holds a USB UPS.

#include "link/connect_targets.h"
#include "link/device_lock.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {

// {"program": "varnelctl", "pid": 1234, "ours": true}
Json HolderJson(const DeviceHolder& holder);
// {"explicit_ports", "serial": [...], "usb": [...]}
Json TargetsJson(const ConnectTargets& targets);

}  // namespace varnel::ctl
