// Why a device cannot be used: the USB devices of the vendor that another driver holds (a fake
// sysfs tree), and the words for a denied node from its owner, group and mode.

#include "link/device_access.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "link/connect_targets.h"
#include "link/device_lock.h"
#include "link/port_discovery.h"
#include "tests/support/fake_hid_backend.h"
#include "tests/support/fake_serial_port.h"
#include "tests/support/log_capture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A sysfs tree under a temporary directory, as the kernel shows the USB bus.
class FakeSysfs {
public:
    explicit FakeSysfs(const std::string& root) : root_(root) {
        fs::create_directories(Devices());
        fs::create_directories(root_ + "/bus/usb/drivers/usbfs");
        fs::create_directories(root_ + "/bus/usb/drivers/usbhid");
    }
    std::string Devices() const { return root_ + "/bus/usb/devices"; }
    // A device with one interface; `driver` "" binds none, `hidraw` gives it a hidraw node.
    void Add(const std::string& name, const std::string& vendor, const std::string& product,
             const std::string& driver, bool hidraw, int bus = 1, int number = 4) {
        const std::string dir = Devices() + "/" + name;
        fs::create_directories(dir);
        Write(dir + "/idVendor", vendor);
        Write(dir + "/idProduct", product);
        Write(dir + "/busnum", std::to_string(bus));
        Write(dir + "/devnum", std::to_string(number));
        const std::string interface = dir + "/" + name + ":1.0";
        fs::create_directories(interface);
        if (!driver.empty()) {
            EXPECT_EQ(::symlink(("../../../../bus/usb/drivers/" + driver).c_str(),
                                (interface + "/driver").c_str()),
                      0);
        }
        if (hidraw) fs::create_directories(interface + "/0003:2B17:0050.0001/hidraw/hidraw0");
    }

private:
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text << "\n";
    }
    std::string root_;
};

TEST(UsbHeldByDriverTest, DevicesOfTheVendorWithoutHidrawAreNamedWithTheirDriver) {
    test::TempDir dir;
    ScopedSystemPaths paths{{dir.File("lock"), dir.File("proc"), dir.File("sys")}};
    FakeSysfs sys(dir.File("sys"));
    sys.Add("1-1", "2b17", "0050", "usbfs", false, 1, 4);  // a daemon's driver claimed it
    sys.Add("1-2", "2b17", "0041", "usbhid", true);        // served as usual: not held
    sys.Add("1-3", "046d", "c52b", "usbfs", false);        // another vendor
    sys.Add("2-1", "2B17", "0042", "", false, 2, 7);       // no driver bound at all

    auto held = FindUsbDevicesWithoutHidraw(0x2B17);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].sysName, "1-1");
    EXPECT_EQ(held[0].productId, 0x50);
    EXPECT_EQ(held[0].interface, "1-1:1.0");
    EXPECT_EQ(held[0].driver, "usbfs");
    EXPECT_EQ(held[0].node, "/dev/bus/usb/001/004");
    EXPECT_EQ(held[1].sysName, "2-1");
    EXPECT_EQ(held[1].driver, "");

    const std::string daemon = DescribeHeldByDriver(held[0]);
    EXPECT_NE(daemon.find("held by the driver 'usbfs'"), std::string::npos) << daemon;
    EXPECT_NE(daemon.find("stop that service"), std::string::npos) << daemon;
    const std::string unbound = DescribeHeldByDriver(held[1]);
    EXPECT_NE(unbound.find("no driver serves its interface 2-1:1.0"), std::string::npos)
        << unbound;

    // The list of what a connect would try shows them as held by a driver, not as absent.
    FakeSerialPort serial;
    FakeHidBackend hid;
    SetExplicitPorts({});
    ConnectTargets targets = ListConnectTargets(serial, hid);
    ASSERT_EQ(targets.usb.size(), 2u);  // by product id, as a connect would try them
    EXPECT_EQ(targets.usb[1].access, DeviceAccess::kHeldByDriver);
    EXPECT_EQ(targets.usb[1].heldByDriver.driver, "usbfs");
    EXPECT_EQ(targets.usb[1].info.path, "/dev/bus/usb/001/004");
    EXPECT_STREQ(AccessWord(targets.usb[1].access), "held by driver");
    auto lines = DescribeConnectTargets(targets);
    EXPECT_EQ(lines[1], daemon);
}

TEST(DeviceFactsTest, FactsComeFromTheNode) {
    test::TempDir dir;
    const std::string node = dir.File("ttyS9");
    std::ofstream(node) << "";
    ASSERT_EQ(::chmod(node.c_str(), 0640), 0);
    DeviceFacts facts = FactsOf(node);
    ASSERT_TRUE(facts.known);
    EXPECT_EQ(facts.mode, "0640");
    EXPECT_FALSE(facts.groupMayUse);  // the group may only read
    EXPECT_TRUE(facts.sessionInGroup);  // the file was made with this process's group
    EXPECT_TRUE(facts.inGroup);
    EXPECT_FALSE(facts.owner.empty());
    EXPECT_FALSE(FactsOf(dir.File("missing")).known);
}

TEST(DeviceFactsTest, ADeniedNodeIsExplainedFromItsOwnerGroupAndMode) {
    auto facts = [](const char* owner, const char* group, const char* mode, bool groupMayUse,
                    bool inGroup, bool session) {
        DeviceFacts f;
        f.known = true;
        f.owner = owner;
        f.group = group;
        f.mode = mode;
        f.groupMayUse = groupMayUse;
        f.inGroup = inGroup;
        f.sessionInGroup = session;
        return f;
    };
    struct Case {
        const char* what;
        DeviceFacts facts;
        bool usb;
        const char* says;
        const char* never;
    } cases[] = {
        {"the port's group, not joined", facts("root", "dialout", "0660", true, false, false),
         false, "add this user to the group 'dialout'", "only root"},
        {"joined after logging in", facts("root", "dialout", "0660", true, true, false), false,
         "after logging in: log out and in again", "ask an administrator"},
        {"another group than dialout", facts("root", "uucp", "0660", true, false, false), false,
         "the group 'uucp'", "dialout"},
        {"only its owner may use it", facts("root", "root", "0600", false, false, false), false,
         "only root may use it", "dialout"},
        {"in the group, but the group may not write", facts("root", "dialout", "0640", false,
                                                            true, true),
         false, "only root may use it", "add this user"},
        {"a hidraw node only root may use", facts("root", "root", "0600", false, false, false),
         true, "install the udev rule", "dialout"},
        {"nothing known of it", DeviceFacts{}, false, "may not read and write", "dialout"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = PermissionAdvice(c.facts, c.usb);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_EQ(text.find(c.never), std::string::npos) << text;
        if (c.facts.known) {
            EXPECT_NE(text.find("mode " + c.facts.mode), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("$"), std::string::npos) << text;  // words, not a shell command
    }
}

}  // namespace
}  // namespace varnel
