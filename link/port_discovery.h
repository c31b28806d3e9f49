#pragma once
// Which serial ports exist. Linux lists every tty under /sys/class/tty; a real port is one with
// a "device" link (virtual consoles and pseudo-terminals have none) and, for ports of the serial
// core (ttyS*, ...), a UART type other than 0 ("unknown": a placeholder without hardware).

#include <string>
#include <vector>

namespace varnel {

// Device paths ("/dev/ttyUSB0", ...) of the real serial ports, in natural order (numbers within
// names compared by value: ttyS2 before ttyS10). sysClassTty is the directory to scan, devDir the
// directory the device nodes live in; both are parameters so tests can use a fake tree.
std::vector<std::string> EnumerateComPorts(const std::string& sysClassTty = "/sys/class/tty",
                                           const std::string& devDir = "/dev");

// Ports given explicitly (the --port option) replace discovery.
void SetExplicitPorts(const std::vector<std::string>& ports);
const std::vector<std::string>& ExplicitPorts();
// The ports a serial Connect probes: the explicit ones when given, else the discovered ones.
std::vector<std::string> PortsToProbe();

// "ttyS10" < "ttyS2" as text, but natural order puts ttyS2 first.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace varnel
