/*
 * Gathers the targets a UPS connection could use, serial ports and USB devices with
 * CUPS_USBConnection's vendor id, and renders them as text lines. ListConnectTargets probes live,
 * opening and closing each candidate. TargetsOfConnect builds the same ConnectTargets from
 * failures recorded during a connect attempt. Both store an access verdict for each device, with
 * its errno, and with its holder when the device is busy. DescribeConnectTargets and
 * DescribeConnectFailure turn these records into one line per device.
 */
#include "link/connect_targets.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "link/port_discovery.h"

namespace varnel {

const char* AccessWord(DeviceAccess access) {
    switch (access) {
        case DeviceAccess::kOk: return "ok";
        case DeviceAccess::kPermissionDenied: return "permission denied";
        case DeviceAccess::kBusy: return "busy";
        case DeviceAccess::kCannotOpen: return "cannot open";
        case DeviceAccess::kHeldByDriver: return "held by driver";
    }
    // This is reached only for a value outside the enumerators listed.
    return "cannot open";
}

namespace {

UsbDeviceState HeldByDriverState(const UsbHeldDevice& held) {
    UsbDeviceState state;
    state.info.path = held.node;
    state.info.vendorId = CUPS_USBConnection::kVendorId;
    state.info.productId = held.productId;
    state.productIdInRange = CUPS_USBConnection::ProductIdInRange(held.productId);
    state.access = DeviceAccess::kHeldByDriver;
    // Facts are looked up only when the device has a node path.
    if (!held.node.empty()) state.facts = FactsOf(held.node);
    state.heldByDriver = held;
    return state;
}

DeviceAccess AccessOfProbe(ProbeOutcome outcome) {
    switch (outcome) {
        case ProbeOutcome::kPermissionDenied: return DeviceAccess::kPermissionDenied;
        case ProbeOutcome::kBusy: return DeviceAccess::kBusy;
        case ProbeOutcome::kCannotOpen:
        case ProbeOutcome::kNotConfigurable: return DeviceAccess::kCannotOpen;
        // Both kCannotOpen and kNotConfigurable map to the same verdict.
        default: return DeviceAccess::kOk;  // it could be opened; it is no UPS
    }
}

}  // namespace

ConnectTargets ListConnectTargets(SerialPort& port, HidBackend& hid) {
    ConnectTargets targets;
    targets.explicitPorts = !ExplicitPorts().empty();
    for (const auto& path : PortsToProbe()) {
        SerialPortState state;
        state.path = path;
        state.facts = FactsOf(path);
        if (port.Open(path)) {
            // A port that opens is closed at once; the default access in state is left as it is.
            port.Close();
        } else {
            state.error = port.LastError();
            state.access = AccessFromErrno(state.error);
            // The holder is asked for only when the errno maps to busy.
            if (state.access == DeviceAccess::kBusy) state.holder = port.Holder();
        }
        targets.serial.push_back(state);
    }
    for (const auto& info : hid.Enumerate(CUPS_USBConnection::kVendorId)) {
        // Entries are checked again for the vendor id, so nothing else reaches the list even if
        // Enumerate returns other devices.
        if (info.vendorId != CUPS_USBConnection::kVendorId) continue;
        UsbDeviceState state;
        state.info = info;
        state.productIdInRange = CUPS_USBConnection::ProductIdInRange(info.productId);
        state.facts = FactsOf(info.path);
        // Open is tried only after Lock succeeds; either failure is reported through the same
        // LastError.
        if (hid.Lock(info.path) && hid.Open(info.path)) {
            hid.Close();
        } else {
            state.error = hid.LastError();
            state.access = AccessFromErrno(state.error);
            if (state.access == DeviceAccess::kBusy) state.holder = hid.Holder();
        }
        // Unlock runs on both paths, including when Lock failed.
        hid.Unlock();
        targets.usb.push_back(state);
    }
    for (const auto& held : FindUsbDevicesWithoutHidraw(CUPS_USBConnection::kVendorId))
        targets.usb.push_back(HeldByDriverState(held));
    // A stable sort keeps enumeration order among equal product ids, so a hidraw entry stays ahead
    // of a held-by-driver entry with the same id. Serial ports keep their probe order.
    std::stable_sort(targets.usb.begin(), targets.usb.end(), [](const auto& a, const auto& b) {
        return a.info.productId < b.info.productId;
    });
    return targets;
}

ConnectTargets TargetsOfConnect(const std::vector<UsbOpenFailure>& usb,
                                const std::vector<UsbHeldDevice>& heldByDriver,
                                const std::vector<PortProbe>& serial) {
    ConnectTargets targets;
    targets.explicitPorts = !ExplicitPorts().empty();
    for (const auto& f : usb) {
        UsbDeviceState state;
        state.info.path = f.path;
        state.info.vendorId = CUPS_USBConnection::kVendorId;
        state.info.productId = f.productId;
        // Every recorded failure is marked as in range, so DescribeConnectTargets prints its
        // access text rather than the not-a-UPS line.
        state.productIdInRange = true;
        state.error = f.error;
        state.access = AccessFromErrno(f.error);
        state.facts = FactsOf(f.path);
        state.holder = f.holder;
        targets.usb.push_back(state);
    }
    // Unlike the live listing, USB entries are not sorted here: failures come first, then devices
    // held by a driver.
    for (const auto& held : heldByDriver) targets.usb.push_back(HeldByDriverState(held));
    for (const auto& p : serial) {
        SerialPortState state;
        state.path = p.path;
        state.access = AccessOfProbe(p.outcome);
        state.error = p.error;
        state.facts = FactsOf(p.path);
        state.holder = p.holder;
        targets.serial.push_back(state);
    }
    return targets;
}

ConnectTargets ListConnectTargets() {
    auto port = MakeTermiosSerialPort();
    auto hid = MakeHidapiBackend();
    // Both backends live only for this call.
    return ListConnectTargets(*port, *hid);
}

namespace {

template <typename State>
std::string AccessText(const State& state, bool usb) {
    switch (state.access) {
        case DeviceAccess::kOk: return "ok";
        // The usb flag lets PermissionAdvice tailor its text to the device type.
        case DeviceAccess::kPermissionDenied: return PermissionAdvice(state.facts, usb);
        case DeviceAccess::kBusy: return DescribeBusy(state.holder);
        case DeviceAccess::kCannotOpen:
            return StringPrintf("cannot open (%s)", std::strerror(state.error));
        case DeviceAccess::kHeldByDriver: return "held by driver";
    }
    return {};
}

}  // namespace

std::vector<std::string> DescribeConnectTargets(const ConnectTargets& targets) {
    std::vector<std::string> lines;
    if (targets.usb.empty()) {
        lines.push_back("USB: no device of vendor 0x2B17");
    }
    for (const auto& d : targets.usb) {
        // Devices held by a driver are described by their own helper, ahead of the product-id
        // range check.
        if (d.access == DeviceAccess::kHeldByDriver) {
            lines.push_back(DescribeHeldByDriver(d.heldByDriver));
            continue;
        }
        // The product name is quoted when present and left out otherwise.
        std::string name = d.info.product.empty() ? "" : " \"" + d.info.product + "\"";
        if (!d.productIdInRange) {
            lines.push_back(
                StringPrintf("USB %s: product id 0x%02X%s - not a UPS product id, "
                             "never used",
                             d.info.path.c_str(), d.info.productId, name.c_str()));
            continue;
        }
        lines.push_back(StringPrintf("USB %s: product id 0x%02X%s - %s", d.info.path.c_str(),
                                     d.info.productId, name.c_str(), AccessText(d, true).c_str()));
    }
    if (targets.serial.empty()) {
        // The empty-list text depends on whether ports were given explicitly.
        lines.push_back(targets.explicitPorts ? "serial: no port given"
                                              : "serial: no serial port found");
    }
    for (const auto& p : targets.serial) {
        lines.push_back(
            StringPrintf("serial %s: %s", p.path.c_str(), AccessText(p, false).c_str()));
    }
    return lines;
}

std::vector<std::string> DescribeConnectFailure(bool usbTried,
                                                const std::vector<UsbOpenFailure>& usb,
                                                bool serialTried,
                                                const std::vector<PortProbe>& serial,
                                                const std::vector<UsbHeldDevice>& heldByDriver) {
    std::vector<std::string> lines;
    for (const auto& f : usb) lines.push_back("USB " + DescribeUsbFailure(f));
    for (const auto& h : heldByDriver) lines.push_back(DescribeHeldByDriver(h));
    // The no-device line appears only when USB was tried and produced neither failures nor held
    // devices.
    if (usbTried && usb.empty() && heldByDriver.empty())
        lines.push_back("USB: no device of vendor 0x2B17");
    for (const auto& p : serial) lines.push_back("serial " + DescribeProbe(p));
    if (serialTried && serial.empty()) lines.push_back("serial: no serial port to try");
    return lines;
}

}  // namespace varnel
