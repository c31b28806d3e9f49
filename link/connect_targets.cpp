#include "link/connect_targets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/text.h"
#include "link/port_discovery.h"

namespace varnel {

DeviceAccess AccessFromErrno(int error) {
    switch (error) {
        case 0: return DeviceAccess::kOk;
        case EACCES:
        case EPERM: return DeviceAccess::kPermissionDenied;
        case EWOULDBLOCK:
        case EBUSY: return DeviceAccess::kBusy;
        default: return DeviceAccess::kCannotOpen;
    }
}

ConnectTargets ListConnectTargets(SerialPort& port, HidBackend& hid) {
    ConnectTargets targets;
    targets.explicitPorts = !ExplicitPorts().empty();
    for (const auto& path : PortsToProbe()) {
        SerialPortState state;
        state.path = path;
        if (port.Open(path)) {
            port.Close();
        } else {
            state.error = port.LastError();
            state.access = AccessFromErrno(state.error);
        }
        targets.serial.push_back(state);
    }
    for (const auto& info : hid.Enumerate(CUPS_USBConnection::kVendorId)) {
        if (info.vendorId != CUPS_USBConnection::kVendorId) continue;
        UsbDeviceState state;
        state.info = info;
        state.productIdInRange = info.productId >= CUPS_USBConnection::kFirstProductId &&
                                 info.productId <= CUPS_USBConnection::kLastProductId;
        if (hid.Open(info.path)) {
            hid.Close();
        } else {
            state.error = hid.LastError();
            state.access = AccessFromErrno(state.error);
        }
        targets.usb.push_back(state);
    }
    std::stable_sort(targets.usb.begin(), targets.usb.end(), [](const auto& a, const auto& b) {
        return a.info.productId < b.info.productId;
    });
    return targets;
}

ConnectTargets ListConnectTargets() {
    auto port = MakeTermiosSerialPort();
    auto hid = MakeHidapiBackend();
    return ListConnectTargets(*port, *hid);
}

namespace {

std::string AccessText(DeviceAccess access, int error, bool usb) {
    switch (access) {
        case DeviceAccess::kOk: return "ok";
        case DeviceAccess::kPermissionDenied:
            return usb ? "permission denied - install the udev rule packaging/udev/60-varnel.rules "
                         "into /etc/udev/rules.d and plug the UPS in again"
                       : "permission denied - the user must be in the 'dialout' group "
                         "(sudo usermod -aG dialout $USER, then log in again)";
        case DeviceAccess::kBusy: return "busy - another program is using it";
        case DeviceAccess::kCannotOpen:
            return StringPrintf("cannot open (%s)", std::strerror(error));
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
        std::string name = d.info.product.empty() ? "" : " \"" + d.info.product + "\"";
        if (!d.productIdInRange) {
            lines.push_back(
                StringPrintf("USB %s: product id 0x%02X%s - not a UPS product id, "
                             "never used",
                             d.info.path.c_str(), d.info.productId, name.c_str()));
            continue;
        }
        lines.push_back(StringPrintf("USB %s: product id 0x%02X%s - %s", d.info.path.c_str(),
                                     d.info.productId, name.c_str(),
                                     AccessText(d.access, d.error, true).c_str()));
    }
    if (targets.serial.empty()) {
        lines.push_back(targets.explicitPorts ? "serial: no port given"
                                              : "serial: no serial port found");
    }
    for (const auto& p : targets.serial) {
        lines.push_back(StringPrintf("serial %s: %s", p.path.c_str(),
                                     AccessText(p.access, p.error, false).c_str()));
    }
    return lines;
}

std::vector<std::string> DescribeConnectFailure(bool usbTried,
                                                const std::vector<UsbOpenFailure>& usb,
                                                bool serialTried,
                                                const std::vector<PortProbe>& serial) {
    std::vector<std::string> lines;
    for (const auto& f : usb) lines.push_back("USB " + DescribeUsbFailure(f));
    if (usbTried && usb.empty()) lines.push_back("USB: no device of vendor 0x2B17");
    for (const auto& p : serial) lines.push_back("serial " + DescribeProbe(p));
    if (serialTried && serial.empty()) lines.push_back("serial: no serial port to try");
    return lines;
}

}  // namespace varnel
