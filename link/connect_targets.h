#pragma once
// What a connect would try: the serial ports it would probe and the USB devices of the UPS
// vendor, each with whether this user can open it right now. Used by `varnelctl ports` and by
// the "no UPS found" message.

#include <string>
#include <vector>

#include "link/device_access.h"
#include "link/device_lock.h"
#include "link/hid_backend.h"
#include "link/serial_connection.h"
#include "link/serial_port.h"
#include "link/usb_connection.h"

namespace varnel {

// The word for an access state in varnelctl's JSON: "ok", "permission denied", "busy",
// "cannot open", "held by driver".
const char* AccessWord(DeviceAccess access);

struct SerialPortState {
    std::string path;
    DeviceAccess access = DeviceAccess::kOk;
    int error = 0;
    DeviceFacts facts;    // owner, group, mode of its node
    DeviceHolder holder;  // who holds a busy port
};

struct UsbDeviceState {
    HidDeviceInfo info;  // for a device held by a driver: its node under /dev/bus/usb
    bool productIdInRange = false;  // only 0x40 to 0xFE are tried
    DeviceAccess access = DeviceAccess::kOk;
    int error = 0;
    DeviceFacts facts;
    DeviceHolder holder;
    UsbHeldDevice heldByDriver;  // access kHeldByDriver: which driver holds which interface
};

struct ConnectTargets {
    bool explicitPorts = false;  // the serial ports come from --port, not discovery
    std::vector<SerialPortState> serial;
    std::vector<UsbDeviceState> usb;  // by product id, the one a connect would choose first
};

// Opens (and at once closes) every port and device to learn its state, and looks on the USB
// bus for devices of the vendor that another driver holds; sends nothing.
ConnectTargets ListConnectTargets(SerialPort& port, HidBackend& hid);
// The same with the real termios port and hidapi.
ConnectTargets ListConnectTargets();

// What a connect that found no UPS met at each port and device, in the same form: the USB
// devices that could not be had, those another driver holds, and every serial port probed.
ConnectTargets TargetsOfConnect(const std::vector<UsbOpenFailure>& usb,
                                const std::vector<UsbHeldDevice>& heldByDriver,
                                const std::vector<PortProbe>& serial);

// One line per port and device, with what to do about a denied permission.
std::vector<std::string> DescribeConnectTargets(const ConnectTargets& targets);

// The details for the "no UPS found" message: for each kind of link that was tried, every USB
// device that could not be opened (or that there was none) and every serial port probed with
// the reason it was passed over (or that there was none).
std::vector<std::string> DescribeConnectFailure(bool usbTried,
                                                const std::vector<UsbOpenFailure>& usb,
                                                bool serialTried,
                                                const std::vector<PortProbe>& serial,
                                                const std::vector<UsbHeldDevice>& heldByDriver = {});

}  // namespace varnel
