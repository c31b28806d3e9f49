/*
 * Tests EnumerateComPorts against a fake sysfs tty tree, checking that only entries with a device
 * link and a usable UART type are kept, in natural order. It also tests the explicit-port
 * override, and NaturalLess on its own.
 */
#include "link/port_discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/log_capture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A fake /sys/class/tty: name -> (has device link, UART type or -1 for none).
void MakeTty(const fs::path& root, const std::string& name, bool device, int type) {
    // An entry with a "device" directory stands for real hardware; the "type" file is written only
    // when `type` is 0 or more.
    fs::create_directories(root / name);
    if (device) fs::create_directories(root / name / "device");
    if (type >= 0) std::ofstream(root / name / "type") << type << "\n";
}

TEST(PortDiscoveryTest, OnlyRealPortsInNaturalOrder) {
    test::TempDir dir;
    fs::path root = fs::path(dir.Path()) / "tty";
    MakeTty(root, "tty0", false, -1);  // virtual console
    MakeTty(root, "ptmx", false, -1);
    MakeTty(root, "ttyS0", true, 4);  // a real 16550A
    MakeTty(root, "ttyS1", true, 0);  // phantom: no UART
    MakeTty(root, "ttyS10", true, 4);
    MakeTty(root, "ttyS2", true, 4);
    MakeTty(root, "ttyUSB0", true, -1);
    MakeTty(root, "ttyACM1", true, -1);
    MakeTty(root, "ttyACM0", true, -1);
    // The second argument is the directory joined to each kept name.
    auto ports = EnumerateComPorts(root.string(), "/dev");
    EXPECT_EQ(ports, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyS0",
                                               "/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0"}));
}

TEST(PortDiscoveryTest, MissingTreeGivesNoPorts) {
    EXPECT_TRUE(EnumerateComPorts("/nonexistent/sys/class/tty").empty());
}

// PortsToProbe returns the explicit list as given, unchecked against sysfs; resetting it to empty
// restores discovery for other tests.
TEST(PortDiscoveryTest, ExplicitPortsReplaceDiscovery) {
    SetExplicitPorts({"/dev/pts/7", "/dev/ttyXR0"});
    EXPECT_EQ(PortsToProbe(), (std::vector<std::string>{"/dev/pts/7", "/dev/ttyXR0"}));
    SetExplicitPorts({});
}

TEST(PortDiscoveryTest, NaturalLess) {
    EXPECT_TRUE(NaturalLess("ttyS2", "ttyS10"));
    EXPECT_FALSE(NaturalLess("ttyS10", "ttyS2"));
    // Numbers equal in value do not make names equal: ttyS2 still sorts before ttyS02x.
    EXPECT_TRUE(NaturalLess("ttyS2", "ttyS02x"));
    // Strict ordering: a name is never less than itself.
    EXPECT_FALSE(NaturalLess("ttyS2", "ttyS2"));
}

}  // namespace
}  // namespace varnel
