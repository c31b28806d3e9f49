/*
 * Works out why a serial port or USB device cannot be used. FactsOf reads a node's owner, group
 * and mode with stat and checks group membership both for the running process and as the system
 * lists it now; PermissionAdvice turns those facts into one sentence. FindUsbDevicesWithoutHidraw
 * walks the sysfs USB tree under TheSystemPaths().sysRoot for a vendor's devices whose interfaces
 * have no hidraw node, recording the first interface, its driver and the usbfs node;
 * DescribeHeldByDriver words such a device. AccessFromErrno maps the errno of a failed open to a
 * DeviceAccess.
 */
#include "link/device_access.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/accounts.h"
#include "base/text.h"
#include "link/device_lock.h"
#include "link/port_discovery.h"

namespace varnel {
namespace {

constexpr const char* kUdevHint =
    "install the udev rule packaging/udev/60-varnel.rules into /etc/udev/rules.d and plug the "
    "UPS in again";

// Whether this process runs with the group (its effective group or a supplementary one).
bool SessionHasGroup(gid_t gid) {
    // The effective group is checked on its own, since getgroups need not include it.
    if (::getegid() == gid) return true;
    int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    count = ::getgroups(count, groups.data());
    return count > 0 && std::find(groups.begin(), groups.begin() + count, gid) != groups.end();
}

std::vector<std::string> DirectoryEntries(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    // A missing or unreadable directory gives an empty list, so callers see it as having no
    // entries.
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    // Sorted with NaturalLess so callers get one order rather than whatever order readdir returns.
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

std::string LinkTargetName(const std::string& link) {
    char target[PATH_MAX];
    ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return {};
    std::string text(target, static_cast<size_t>(n));
    // Keeps the last path component: a link to "../../bus/usb/drivers/usbhid" gives "usbhid"; with
    // no slash, rfind gives npos and npos + 1 is 0, so the whole text is kept.
    return text.substr(text.rfind('/') + 1);
}

// Whether an interface directory holds a hidraw node: <interface>/<hid device>/hidraw/hidrawN.
bool HasHidraw(const std::string& interfaceDir) {
    // Two levels: each child of the interface, then that child's hidraw directory; a child without
    // one lists as empty.
    for (const auto& child : DirectoryEntries(interfaceDir)) {
        for (const auto& node : DirectoryEntries(interfaceDir + "/" + child + "/hidraw"))
            if (node.rfind("hidraw", 0) == 0) return true;
    }
    return false;
}

}  // namespace

DeviceAccess AccessFromErrno(int error) {
    switch (error) {
        case 0: return DeviceAccess::kOk;
        case EACCES:
        case EPERM: return DeviceAccess::kPermissionDenied;
        // EWOULDBLOCK, a lock that would have to wait, and EBUSY both count as busy.
        case EWOULDBLOCK:
        case EBUSY: return DeviceAccess::kBusy;
        default: return DeviceAccess::kCannotOpen;
    }
}

DeviceFacts FactsOf(const std::string& path) {
    DeviceFacts facts;
    struct stat node {};
    // A node that cannot be looked at leaves known false, and PermissionAdvice then gives its
    // generic text.
    if (::stat(path.c_str(), &node) != 0) return facts;
    facts.known = true;
    // A node whose owner or group has no name is shown by the bare number, as ls shows it.
    facts.owner = UserName(node.st_uid).value_or(std::to_string(node.st_uid));
    facts.group = GroupName(node.st_gid).value_or(std::to_string(node.st_gid));
    // The mask keeps the setuid, setgid and sticky bits with the permissions, so rw-rw---- prints
    // as "0660".
    facts.mode = StringPrintf("%04o", static_cast<unsigned>(node.st_mode & 07777));
    // Both read and write are needed: a group with read only gives false.
    facts.groupMayUse = (node.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    facts.sessionInGroup = SessionHasGroup(node.st_gid);
    // The group as the system lists it now: the user may have been added since the session
    // began.
    facts.inGroup = facts.sessionInGroup || UserInGroup(::getuid(), node.st_gid);
    return facts;
}

std::string PermissionAdvice(const DeviceFacts& facts, bool usb) {
    if (!facts.known)
        return usb ? std::string("permission denied - ") + kUdevHint
                   : "permission denied - this user may not read and write the port";
    const std::string who = StringPrintf("owner %s, group %s, mode %s", facts.owner.c_str(),
                                         facts.group.c_str(), facts.mode.c_str());
    std::string advice;
    // The order matters: logging in again comes first, joining a group is never suggested for
    // root, and otherwise USB gets the udev hint and serial the owner-only text. For example,
    // group dialout with mode 0660, listed for the user but not in this session, gives the log out
    // and in advice.
    if (facts.groupMayUse && facts.inGroup && !facts.sessionInGroup)
        advice = "this user was added to the group '" + facts.group +
                 "' after logging in: log out and in again";
    else if (facts.groupMayUse && !facts.inGroup && facts.group != "root")
        advice = "ask an administrator to add this user to the group '" + facts.group +
                 "', then log out and in again";
    else if (usb)
        advice = kUdevHint;
    else
        advice = "only " + facts.owner +
                 " may use it: run as an administrator, or have an administrator give the port "
                 "to a group this user is in (a udev rule)";
    return "permission denied (" + who + ") - " + advice;
}

std::vector<UsbHeldDevice> FindUsbDevicesWithoutHidraw(uint16_t vendorId) {
    std::vector<UsbHeldDevice> held;
    const std::string root = TheSystemPaths().sysRoot + "/bus/usb/devices";
    const std::string vendor = StringPrintf("%04x", vendorId);
    for (const auto& name : DirectoryEntries(root)) {
        // Interfaces are named after their device with a colon, "1-2:1.0"; only devices are wanted
        // here.
        if (name.find(':') != std::string::npos) continue;  // an interface, not a device
        const std::string dir = root + "/" + name;
        std::string id = FirstLine(dir + "/idVendor");
        // Lowercased to match the %04x text: vendor id 0x0A1B is "0a1b" either way.
        std::transform(id.begin(), id.end(), id.begin(), ::tolower);
        if (id != vendor) continue;
        UsbHeldDevice device;
        device.sysName = name;
        device.productId =
            static_cast<uint16_t>(std::strtoul(FirstLine(dir + "/idProduct").c_str(), nullptr, 16));
        bool hidraw = false;
        for (const auto& entry : DirectoryEntries(dir)) {
            // Only this device's own interfaces, which start with its name and a colon; child
            // devices such as "1-2.1" are passed over.
            if (entry.rfind(name + ":", 0) != 0) continue;
            const std::string interfaceDir = dir + "/" + entry;
            if (HasHidraw(interfaceDir)) hidraw = true;
            // The first interface in sorted order is the one reported; driver stays "" when the
            // interface has no driver link.
            if (device.interface.empty()) {
                device.interface = entry;
                device.driver = LinkTargetName(interfaceDir + "/driver");
            }
        }
        // A hidraw node on any interface means the device can be opened through it, so the device
        // is not listed.
        if (hidraw) continue;
        const std::string bus = FirstLine(dir + "/busnum"), number = FirstLine(dir + "/devnum");
        // The node stays "" when busnum or devnum cannot be read; busnum "1" and devnum "4" give
        // "/dev/bus/usb/001/004".
        if (!bus.empty() && !number.empty())
            device.node = StringPrintf("/dev/bus/usb/%03d/%03d", std::atoi(bus.c_str()),
                                       std::atoi(number.c_str()));
        held.push_back(device);
    }
    return held;
}

std::string DescribeHeldByDriver(const UsbHeldDevice& device) {
    const std::string where =
        StringPrintf("USB device %s (product id 0x%02X)", device.sysName.c_str(), device.productId);
    if (device.driver.empty())
        return where + ": no driver serves its interface " + device.interface +
               ", so it has no hidraw node - bind it to the usbhid driver (or plug the UPS in "
               "again)";
    std::string text = where + ": held by the driver '" + device.driver + "' (interface " +
                       device.interface + "), so it has no hidraw node";
    // "usbfs" is the driver name the kernel shows when a program has claimed the interface
    // directly.
    if (device.driver == "usbfs")
        text += " - a program uses it directly, usually a UPS monitoring daemon's driver: stop "
                "that service while you configure the UPS, then start it again";
    else
        text += " - stop the service that uses this driver while you configure the UPS, or "
                "unbind the interface from the driver '" + device.driver +
                "'; plugging the UPS in again gives it back";
    return text;
}

}  // namespace varnel
