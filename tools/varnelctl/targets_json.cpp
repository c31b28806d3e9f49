/*
 * Builds the JSON description of connect targets: one array of serial ports and one of USB
 * devices. `AddAccess` adds the same access fields to every entry, and only device-specific fields
 * differ between the two loops.
 */
#include "tools/varnelctl/targets_json.h"

namespace varnel::ctl {
namespace {

// The access facts every entry carries beside its path.
template <typename State>
void AddAccess(Json& entry, const State& state) {
    // The same access word is written under two keys, "state" and "access".
    entry.Add("state", AccessWord(state.access)).Add("access", AccessWord(state.access));
    // Ownership keys are added only when the facts are known, so unknown facts leave the keys
    // absent rather than empty.
    if (state.facts.known)
        entry.Add("owner", state.facts.owner)
            .Add("group", state.facts.group)
            .Add("mode", state.facts.mode)
            .Add("in_group", state.facts.inGroup);
    // "holder" appears only for a busy device.
    if (state.access == DeviceAccess::kBusy) entry.Add("holder", HolderJson(state.holder));
}

}  // namespace

Json HolderJson(const DeviceHolder& holder) {
    return Json::Object()
        .Add("program", holder.program)
        .Add("pid", holder.pid)
        .Add("ours", holder.ours);
}

Json TargetsJson(const ConnectTargets& targets) {
    Json serial = Json::Array(), usb = Json::Array();
    for (const auto& s : targets.serial) {
        Json entry = Json::Object();
        entry.Add("path", s.path);
        AddAccess(entry, s);
        serial.Push(std::move(entry));
    }
    for (const auto& u : targets.usb) {
        Json entry = Json::Object();
        entry.Add("path", u.info.path)
            .Add("vendor_id", u.info.vendorId)
            .Add("product_id", u.info.productId)
            .Add("product", u.info.product)
            .Add("in_range", u.productIdInRange);
        AddAccess(entry, u);
        // "driver" appears only for a USB device held by a driver.
        if (u.access == DeviceAccess::kHeldByDriver) entry.Add("driver", u.heldByDriver.driver);
        usb.Push(std::move(entry));
    }
    return Json::Object()
        .Add("explicit_ports", targets.explicitPorts)
        .Add("serial", std::move(serial))
        .Add("usb", std::move(usb));
}

}  // namespace varnel::ctl
