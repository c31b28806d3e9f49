/*
 * Tests the USB link against a fake HID backend that records every open, lock, write, read and
 * timeout, so each test checks both what the link returns and the traffic it caused. Connect
 * enumerates once and opens a device of the link's vendor. SendCommand sends one padded report and
 * reads one answer, retrying once after reopening the same device. Close releases the handle and
 * the lock. Open failures met during a Connect are kept for the caller and logged.
 */
#include "link/usb_connection.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/fake_hid_backend.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

// Only devices with this vendor id are candidates; a device of another vendor with an in-range
// product id is added in the first test to show it is ignored.
constexpr uint16_t kVendor = CUPS_USBConnection::kVendorId;

class UsbLinkTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move because the unique_ptr is empty afterwards; it
    // stays valid while link, which then owns the backend, is alive.
    UsbLinkTest() {
        auto fake = std::make_unique<FakeHidBackend>();
        hid = fake.get();
        link = std::make_unique<CUPS_USBConnection>(std::move(fake));
    }

    // Declared before the link, so it is already built when the link is constructed.
    test::LogCapture log;
    FakeHidBackend* hid;
    std::unique_ptr<CUPS_USBConnection> link;
};

TEST_F(UsbLinkTest, ChoosesTheLowestProductIdInRangeFromOneEnumeration) {
    struct Case {
        const char* what;
        std::vector<uint16_t> productIds;
        LinkResult result;
        uint16_t chosen;
    };
    // The cases fix the accepted range at 0x40 to 0xFE inclusive, so 0x3F and 0xFF are refused and
    // both ends are taken. Among several candidates the lowest product id wins whatever the
    // enumeration order, e.g. {0x50, 0x41} yields 0x41.
    const Case cases[] = {
        {"just outside the range", {0x3F, 0xFF}, kLinkNoUsbDevice, 0},
        {"lowest wins whatever the order", {0x50, 0x41}, kLinkOk, 0x41},
        {"both ends of the range", {0xFE, 0x40}, kLinkOk, 0x40},
        {"no device", {}, kLinkNoUsbDevice, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own backend and link, so enumerations counts only this case's
        // Connect.
        auto fake = std::make_unique<FakeHidBackend>();
        FakeHidBackend* f = fake.get();
        for (uint16_t pid : c.productIds) f->AddDevice(kVendor, pid);
        f->AddDevice(0x1234, 0x41);  // another vendor's device
        CUPS_USBConnection usb(std::move(fake));
        EXPECT_EQ(usb.Connect(), c.result);
        // The choice is made from a single device list rather than by enumerating again for each
        // candidate.
        EXPECT_EQ(f->enumerations, 1);
        EXPECT_EQ(usb.ProductId(), c.chosen);
        // The port name is "USB" and a device is open only after a successful Connect; a failed
        // one leaves both empty.
        EXPECT_EQ(usb.GetPortName(), c.result == kLinkOk ? "USB" : "");
        EXPECT_EQ(f->IsOpen(), c.result == kLinkOk);
        // Out-of-range and foreign devices are passed over without counting as open failures.
        EXPECT_TRUE(usb.OpenFailures().empty());
    }
}

TEST_F(UsbLinkTest, PermissionFailureIsKeptAndLoggedNotTakenForNoDevice) {
    // The third argument makes opening this device fail with EACCES.
    hid->AddDevice(kVendor, 0x41, EACCES);
    EXPECT_EQ(link->Connect(), kLinkNoUsbDevice);
    ASSERT_EQ(link->OpenFailures().size(), 1u);
    const UsbOpenFailure& f = link->OpenFailures()[0];
    EXPECT_TRUE(f.PermissionDenied());
    EXPECT_EQ(f.productId, 0x41);
    // A permission failure's description points the operator at the rules file 60-varnel.rules.
    EXPECT_NE(DescribeUsbFailure(f).find("60-varnel.rules"), std::string::npos);
    // The log line carries the device path and the product id, which is written in hexadecimal
    // without a prefix, so 0x41 appears as 41.
    EXPECT_NE(log.Text().find("HID OpenError(/dev/hidraw0, ProductId:41, LastErr:d)"),
              std::string::npos)
        << log.Text();

    // A device that can be opened is still found after a denied one.
    hid->AddDevice(kVendor, 0x50);
    EXPECT_EQ(link->Connect(), kLinkOk);
    EXPECT_EQ(link->ProductId(), 0x50);
    // The list is rebuilt at each Connect: the 0x41 device is denied again, and only that failure
    // is kept.
    EXPECT_EQ(link->OpenFailures().size(), 1u);  // this connect's, not the earlier ones too
}

TEST_F(UsbLinkTest, ReportLayoutAndAnswerUpToTheCarriageReturn) {
    hid->AddDevice(kVendor, 0x41);
    ASSERT_EQ(link->Connect(), kLinkOk);
    // The answer's carriage return at report byte 10, something after it in the report.
    hid->QueueRead(FakeHidBackend::Report("ZC1500DK1\rjunk"));
    std::string response;
    ASSERT_EQ(link->SendCommand("Si ?", response), kLinkOk);
    EXPECT_EQ(response, "ZC1500DK1\r");

    ASSERT_EQ(hid->written.size(), 1u);
    // The expected output report is 36 bytes: byte 0 is report id 0, the command with a carriage
    // return appended starts at byte 1, and the remaining bytes stay zero.
    std::vector<uint8_t> expected(36, 0);
    const std::string command = "Si ?\r";
    std::copy(command.begin(), command.end(), expected.begin() + 1);
    EXPECT_EQ(hid->written[0], expected);
    // A successful exchange makes exactly one write and one read, with these timeouts passed to
    // the backend.
    EXPECT_EQ(hid->writeTimeouts, std::vector<uint32_t>{50});
    EXPECT_EQ(hid->readTimeouts, std::vector<uint32_t>{3000});

    // No carriage return in the report: everything after the report id up to the padding.
    hid->QueueRead(FakeHidBackend::Report("M:1.10"));
    ASSERT_EQ(link->SendCommand("FWV", response), kLinkOk);
    EXPECT_EQ(response, "M:1.10");
}

TEST_F(UsbLinkTest, SecondAttemptAfterReopenAndTheLogLines) {
    struct Case {
        const char* what;
        std::function<void(FakeHidBackend&)> script;
        LinkResult result;
        const char* logged;
        int opens;  // successful opens in total, Connect included
    };
    // A timed-out write or read, or a failed write, makes the link reopen the device and try once
    // more. A second failure gives kLinkUsbFailed, and a device missing at the reopen gives
    // kLinkLost with no second attempt. Each failure adds one log line.
    const Case cases[] = {
        {"write time-out, then success",
         [](FakeHidBackend& f) { f.QueueWrite(HidIo::kTimeout, ETIMEDOUT); }, kLinkOk,
         "HID WriteError(LastErr:6e, LastResult:102, CancelError:0)\n", 2},
        {"write error before any wait",
         [](FakeHidBackend& f) {
             f.QueueWrite(HidIo::kError, EPIPE);
             f.QueueWrite(HidIo::kError, EPIPE);
         },
         kLinkUsbFailed,
         "HID WriteError(LastErr:20, LastResult:fffffffe, CancelError:0)\n"
         "HID WriteError(LastErr:20, LastResult:fffffffe, CancelError:0)\n",
         2},
        {"no input report twice",
         [](FakeHidBackend& f) {
             f.QueueRead({HidIo::kTimeout, {}});
             f.QueueRead({HidIo::kTimeout, {}});
         },
         kLinkUsbFailed, "HID ReadError(0)\nHID ReadError(0)\n", 2},
        {"device gone before the re-open",
         [](FakeHidBackend& f) {
             f.QueueRead({HidIo::kTimeout, {}});
             // With the device list cleared, the reopen finds nothing, so only Connect's open is
             // counted.
             f.devices.clear();
         },
         kLinkLost, "HID ReadError(0)\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture caseLog;
        auto fake = std::make_unique<FakeHidBackend>();
        FakeHidBackend* f = fake.get();
        f->AddDevice(kVendor, 0x41);
        // The fake answers every written command; the reply reaches the caller ending in a
        // carriage return.
        f->respond = [](const std::string&) { return std::string("M:1.10"); };
        CUPS_USBConnection usb(std::move(fake));
        ASSERT_EQ(usb.Connect(), kLinkOk);
        c.script(*f);
        // A failed SendCommand must leave the caller's string untouched, which this sentinel
        // shows.
        std::string response = "kept";
        EXPECT_EQ(usb.SendCommand("FWV", response), c.result);
        EXPECT_EQ(response, c.result == kLinkOk ? "M:1.10\r" : "kept");
        EXPECT_EQ(caseLog.Text(), c.logged);
        EXPECT_EQ(f->opened.size(), static_cast<size_t>(c.opens));
    }
}

TEST_F(UsbLinkTest, CloseEmptiesThePortNameAndReleasesTheDevice) {
    hid->AddDevice(kVendor, 0x41);
    ASSERT_EQ(link->Connect(), kLinkOk);
    link->Close();
    EXPECT_EQ(link->GetPortName(), "");
    EXPECT_FALSE(hid->IsOpen());
    link->Close();  // safe when nothing is open
}

// The device is held exclusively from Connect to Close, across the reopening of a second
// attempt, and a device another program holds is passed over with its holder named.
TEST_F(UsbLinkTest, TheDeviceIsHeldFromConnectToCloseAndAHeldOneIsNamed) {
    // The busy device has the lowest product id, so the later choice of 0x50 shows that a held
    // device is skipped rather than ending Connect. Its holder's name and pid end up in the
    // failure.
    auto& held = hid->AddDevice(kVendor, 0x41);
    held.busyLocks = 1;
    held.holder = {"varnelctl", 4242, true};
    hid->AddDevice(kVendor, 0x50);
    hid->AddDevice(kVendor, 0x50);  // the same product again: another UPS
    hid->respond = [](const std::string&) { return std::string("M:1.10"); };

    ASSERT_EQ(link->Connect(), kLinkOk);
    EXPECT_EQ(link->ProductId(), 0x50);
    // Paths follow the order of AddDevice, so /dev/hidraw1 is the first of the two 0x50 devices.
    EXPECT_EQ(hid->lockedPath, "/dev/hidraw1");
    ASSERT_EQ(link->OpenFailures().size(), 1u);
    const UsbOpenFailure& busy = link->OpenFailures()[0];
    EXPECT_TRUE(busy.Busy());
    EXPECT_EQ(busy.holder.pid, 4242);
    EXPECT_NE(DescribeUsbFailure(busy).find("held by varnelctl (process 4242)"),
              std::string::npos)
        << DescribeUsbFailure(busy);

    // A second attempt reopens the very device the link holds, never its twin, and keeps the
    // lock meanwhile.
    hid->QueueRead({HidIo::kTimeout, {}});
    std::string response;
    ASSERT_EQ(link->SendCommand("FWV", response), kLinkOk);
    // Connect's open and the retry's reopen are on the same path, while the lock was taken once
    // and kept in between.
    EXPECT_EQ(hid->opened, (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw1"}));
    EXPECT_EQ(hid->locked, std::vector<std::string>{"/dev/hidraw1"});
    EXPECT_EQ(hid->lockedPath, "/dev/hidraw1");

    link->Close();
    // Close releases the lock as well as the handle.
    EXPECT_EQ(hid->lockedPath, "");
    EXPECT_FALSE(hid->IsOpen());
}

}  // namespace
}  // namespace varnel
