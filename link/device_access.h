#pragma once
// Why a port or device cannot be used, from what the system says about it: its owner, group and
// mode, and, for a USB UPS that has no hidraw node, the kernel driver that holds its interface.

#include <cstdint>
#include <string>
#include <vector>

namespace varnel {

enum class DeviceAccess { kOk, kPermissionDenied, kBusy, kCannotOpen, kHeldByDriver };

// The access state an errno of a failed open stands for.
DeviceAccess AccessFromErrno(int error);

// The owner, group and mode of a device node, and whether this user belongs to its group.
struct DeviceFacts {
    bool known = false;          // the node could be looked at
    std::string owner, group;    // names (numbers when the system has no name for them)
    std::string mode;            // permission bits in octal, "0660"
    bool groupMayUse = false;    // the group may read and write it
    bool inGroup = false;        // the user is a member of the group (as the system lists it)
    bool sessionInGroup = false; // this process runs with that group
};

DeviceFacts FactsOf(const std::string& path);

// What to do about a node that may not be opened, in words, from its facts: join its group,
// log in again, or ask for access when only its owner may use it. `usb`: the node is a hidraw
// device, for which the project's udev rule gives the person at the machine access.
std::string PermissionAdvice(const DeviceFacts& facts, bool usb);

// A USB device of the UPS vendor that has no hidraw node: another driver holds its interface
// (a monitoring daemon's driver through usbfs, or no driver at all).
struct UsbHeldDevice {
    std::string sysName;    // the device under /sys/bus/usb/devices, "1-2"
    uint16_t productId = 0;
    std::string interface;  // its interface, "1-2:1.0"
    std::string driver;     // the driver bound to it; "" when none is
    std::string node;       // its node under /dev/bus/usb, "/dev/bus/usb/001/004"
};

// Every device of the vendor on the USB bus (from <sys>/bus/usb/devices) none of whose
// interfaces has a hidraw node.
std::vector<UsbHeldDevice> FindUsbDevicesWithoutHidraw(uint16_t vendorId);

// One sentence: which driver holds the device and how to free it for a while.
std::string DescribeHeldByDriver(const UsbHeldDevice& device);

}  // namespace varnel
