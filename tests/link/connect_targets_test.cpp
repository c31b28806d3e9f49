/*
 * Checks that ListConnectTargets reports each serial port and each USB device of the vendor with
 * its access state, and that it does so without leaving a port open or writing a byte. It also
 * checks that DescribeConnectTargets and DescribeConnectFailure turn such results into one
 * readable line per port or device, or a line per kind of link when there is nothing to try.
 * SetExplicitPorts is global state, so it is reset to empty right after listing, before an ASSERT
 * could end the test and leave it set for other tests.
 */
#include "link/connect_targets.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "link/port_discovery.h"
#include "tests/support/fake_hid_backend.h"
#include "tests/support/fake_serial_port.h"

namespace varnel {
namespace {

// True if any line holds `text` anywhere in it; an empty list gives false.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(ConnectTargetsTest, ListsEveryPortAndVendorDeviceWithItsState) {
    FakeSerialPort serial;
    serial.Add("/dev/ttyS0").openError = EACCES;
    serial.Add("/dev/ttyUSB0").openError = EWOULDBLOCK;
    serial.Add("/dev/ttyUSB1");
    // /dev/ttyACM9 is listed but never added to the fake, so opening it fails and it appears as
    // "cannot open" with the system's words for a missing file.
    SetExplicitPorts({"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM9"});
    FakeHidBackend hid;
    hid.AddDevice(0x2B17, 0x50);
    hid.AddDevice(0x2B17, 0x41, EACCES);
    hid.AddDevice(0x2B17, 0xFF);
    // Only the three devices of vendor 0x2B17 are listed; this one is left out, so t.usb has three
    // entries.
    hid.AddDevice(0x046D, 0x41);  // not the UPS vendor

    ConnectTargets t = ListConnectTargets(serial, hid);
    SetExplicitPorts({});

    EXPECT_TRUE(t.explicitPorts);
    ASSERT_EQ(t.serial.size(), 4u);
    EXPECT_EQ(t.serial[0].access, DeviceAccess::kPermissionDenied);
    EXPECT_EQ(t.serial[1].access, DeviceAccess::kBusy);
    EXPECT_EQ(t.serial[2].access, DeviceAccess::kOk);
    EXPECT_EQ(t.serial[3].access, DeviceAccess::kCannotOpen);
    // Finding the access state must not leave any handle open or send anything to the device.
    EXPECT_FALSE(serial.IsOpen());
    EXPECT_TRUE(serial.written.empty());

    ASSERT_EQ(t.usb.size(), 3u);  // by product id
    EXPECT_EQ(t.usb[0].info.productId, 0x41);
    EXPECT_EQ(t.usb[0].access, DeviceAccess::kPermissionDenied);
    EXPECT_EQ(t.usb[1].info.productId, 0x50);
    EXPECT_EQ(t.usb[1].access, DeviceAccess::kOk);
    // 0xFF sorts last by product id and is marked out of the UPS range rather than dropped.
    EXPECT_FALSE(t.usb[2].productIdInRange);
    EXPECT_FALSE(hid.IsOpen());
    EXPECT_TRUE(hid.written.empty());

    auto lines = DescribeConnectTargets(t);
    // The words for a denied port come from its node (ConnectTargetsTest below and the device
    // facts test); here it is only named as denied.
    EXPECT_TRUE(Contains(lines, "serial /dev/ttyS0: permission denied"));
    EXPECT_TRUE(Contains(lines, "serial /dev/ttyUSB0: busy - another program is using it"));
    EXPECT_TRUE(Contains(lines, "serial /dev/ttyUSB1: ok"));
    EXPECT_TRUE(Contains(lines, "serial /dev/ttyACM9: cannot open (No such file or directory)"));
    EXPECT_TRUE(Contains(lines, "product id 0x41 - permission denied - install the udev rule"));
    EXPECT_TRUE(Contains(lines, "product id 0x50 - ok"));
    EXPECT_TRUE(Contains(lines, "product id 0xFF - not a UPS product id"));
}

TEST(ConnectTargetsTest, NothingToTrySaysSo) {
    ConnectTargets t;  // as a machine without ports and devices would give
    auto lines = DescribeConnectTargets(t);
    EXPECT_EQ(lines, (std::vector<std::string>{"USB: no device of vendor 0x2B17",
                                               "serial: no serial port found"}));
    // With both kinds tried and no failure recorded, each kind still gets a line saying there was
    // nothing there.
    auto failure = DescribeConnectFailure(true, {}, true, {});
    EXPECT_EQ(failure, (std::vector<std::string>{"USB: no device of vendor 0x2B17",
                                                 "serial: no serial port to try"}));
    // A kind of link that was not tried is not mentioned.
    EXPECT_EQ(DescribeConnectFailure(false, {}, true, {}),
              std::vector<std::string>{"serial: no serial port to try"});
}

TEST(ConnectTargetsTest, FailureDetailsNameEveryPortAndDevice) {
    PortProbe denied{"/dev/ttyS0", ProbeOutcome::kPermissionDenied, EACCES, 0, 0, {}};
    PortProbe wrong{"/dev/ttyUSB0", ProbeOutcome::kWrongAnswer, 0, 0, 12, {}};
    UsbOpenFailure usb{"/dev/hidraw3", 0x41, EACCES, {}};
    auto lines = DescribeConnectFailure(true, {usb}, true, {denied, wrong});
    // One line per failure: the USB failures first, then the serial probes in the order given.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("USB /dev/hidraw3 (USB product id 0x41): permission denied"),
              std::string::npos);
    EXPECT_NE(lines[1].find("serial /dev/ttyS0: permission denied"), std::string::npos);
    EXPECT_NE(lines[2].find("12 characters instead of 46"), std::string::npos);
}

}  // namespace
}  // namespace varnel
