#pragma once
// The device seam of the USB HID link: enumerate HID devices of a vendor, open one by path,
// write an output report, read an input report with a time-out. The real implementation is
// hidapi (hidraw); tests use FakeHidBackend.
//
// Reports cross this interface with their report-id byte first in both directions. Devices
// without numbered reports (report id 0, like the UPS) deliver input reports without that
// byte on Linux; the backend puts it back, so the link sees the same bytes on every system.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/device_lock.h"

namespace varnel {

struct HidDeviceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string product;  // product string, may be empty
};

enum class HidIo { kOk, kTimeout, kError };

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // Every present HID device of the vendor, in the order the system lists them.
    virtual std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId) = 0;
    // Opens one device, closing any other first. False with LastError() set (an errno value;
    // EACCES when the device node may not be opened).
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Takes the device exclusively (flock on its node) until Unlock, whatever becomes of the
    // handles opened meanwhile, so that no other program talks to the UPS in between. False
    // with LastError() set (EWOULDBLOCK when another program holds it, Holder() then says which
    // where the system tells; EACCES when the node may not be opened).
    virtual bool Lock(const std::string& path) = 0;
    virtual void Unlock() = 0;
    virtual DeviceHolder Holder() const = 0;
    // Writes one output report (report id first).
    virtual HidIo Write(const std::vector<uint8_t>& report, uint32_t timeoutMs) = 0;
    // Reads one input report (report id first) into `report`.
    virtual HidIo Read(std::vector<uint8_t>& report, uint32_t timeoutMs) = 0;
    virtual int LastError() const = 0;
};

// The hidapi (hidraw) implementation.
std::unique_ptr<HidBackend> MakeHidapiBackend();

}  // namespace varnel
