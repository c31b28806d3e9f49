#pragma once
// The USB HID link: the UPS is a HID device of vendor 0x2B17 with a product id from 0x40 to
// 0xFE; each command travels in one output report and each answer in one input report.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/device_access.h"
#include "link/hid_backend.h"

namespace varnel {

// A present device of the vendor that could not be opened or taken.
struct UsbOpenFailure {
    std::string path;
    uint16_t productId = 0;
    int error = 0;        // errno
    DeviceHolder holder;  // who holds a busy device, where the system tells
    bool PermissionDenied() const;
    bool Busy() const;
};

// One line for the user: who holds a busy device, what to do about a denied one.
std::string DescribeUsbFailure(const UsbOpenFailure& failure);

// Device access: open by ids, one output report out, one input report in.
class CHIDControl {
public:
    static constexpr size_t kCommandBytes = 33;
    static constexpr size_t kOutputReportBytes = 36;  // report id + 35 bytes
    static constexpr uint32_t kWriteWaitMs = 50;
    static constexpr uint32_t kReadWaitMs = 3000;
    // Wait results as the log lines show them: none took place, completed, timed out.
    static constexpr uint32_t kNoWait = 0xFFFFFFFEu;
    static constexpr uint32_t kWaitCompleted = 0;
    static constexpr uint32_t kWaitTimedOut = 0x102;

    explicit CHIDControl(HidBackend& backend) : backend_(backend) {}
    virtual ~CHIDControl() { CloseDevice(); }

    // Opens the first present device with these ids (and this path, when given) that can be
    // opened.
    bool OpenDevice(uint16_t vendorId, uint16_t productId, const std::string& path = {});
    // Opens one enumerated device; a failure is recorded (and logged).
    bool OpenListed(const HidDeviceInfo& device);
    // Records (and logs) a device that could not be opened or taken.
    void RecordOpenFailure(const HidDeviceInfo& device, int error, const DeviceHolder& holder);
    bool WriteReport(const std::array<uint8_t, kCommandBytes>& command);
    // The answer bytes after the report id, up to and including the first carriage return.
    bool ReadReport(std::string& answer);
    void CloseDevice() { backend_.Close(); }

    HidBackend& Backend() { return backend_; }
    uint32_t lastError = 0;
    uint32_t lastWaitResult = kNoWait;
    uint32_t cancelError = 0;
    std::vector<UsbOpenFailure> openFailures;

private:
    HidBackend& backend_;
};

class CUPS_USBConnection : public IUPSConnection {
public:
    static constexpr uint16_t kVendorId = 0x2B17;
    static constexpr uint16_t kFirstProductId = 0x40;
    static constexpr uint16_t kLastProductId = 0xFE;
    // Whether a product id is one of the UPS's, the only ones a connect tries.
    static constexpr bool ProductIdInRange(uint16_t productId) {
        return productId >= kFirstProductId && productId <= kLastProductId;
    }
    static constexpr int kAttempts = 2;

    // The backend is the device seam; null means hidapi.
    explicit CUPS_USBConnection(std::unique_ptr<HidBackend> backend = nullptr);
    ~CUPS_USBConnection() override;

    // Takes and opens the device with the lowest product id in range (one enumeration) and
    // holds it exclusively until Close: 0 with the port name "USB", or 1 when none could be
    // had; OpenFailures() tells present devices that could not be opened (for lack of
    // permission, or held by another program) from no device at all, and HeldByDriver() the
    // devices of the vendor that another driver holds, so that they have no hidraw node.
    LinkResult Connect() override;
    void Close() override;
    // 0 with the answer (its carriage return kept), 913 after two failed attempts, or the
    // refusal of EncodeCommand for a command that cannot be sent (nothing is sent).
    LinkResult SendCommand(const std::string& command, std::string& response) override;

    uint16_t ProductId() const { return productId_; }
    const std::vector<UsbOpenFailure>& OpenFailures() const { return device_.openFailures; }
    const std::vector<UsbHeldDevice>& HeldByDriver() const { return heldByDriver_; }

private:
    bool Attempt(const std::array<uint8_t, CHIDControl::kCommandBytes>& command,
                 std::string& answer);

    std::unique_ptr<HidBackend> backend_;
    CHIDControl device_;
    uint16_t productId_ = 0;
    std::string lockedPath_;  // the device held exclusively
    std::vector<UsbHeldDevice> heldByDriver_;
};

}  // namespace varnel
