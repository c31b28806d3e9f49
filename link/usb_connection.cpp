/*
 * Connects to the UPS over USB HID and exchanges each command as one output report and one input
 * report. Connect enumerates the vendor's devices once, keeps those with an in-range product id,
 * sorts them by product id, and for each takes the backend lock before opening it through
 * CHIDControl, recording every lock or open failure in openFailures. SendCommand encodes the
 * command into a zeroed 33-byte buffer, writes it and reads one report; on failure it closes and
 * reopens the same locked path for a second attempt. Close clears the port name, closes the handle
 * and releases the lock, and the destructor calls it.
 */
#include "link/usb_connection.h"

#include <algorithm>
#include <cstring>

#include "base/logger.h"
#include "base/text.h"

namespace varnel {

// Both tests map the stored errno through AccessFromErrno, so one failure counts as denied or
// busy, never both.
bool UsbOpenFailure::PermissionDenied() const {
    return AccessFromErrno(error) == DeviceAccess::kPermissionDenied;
}
bool UsbOpenFailure::Busy() const { return AccessFromErrno(error) == DeviceAccess::kBusy; }

// Denied and busy failures get advice or the holder after the shared prefix; any other errno gets
// its strerror text. The product id prints as at least two hex digits, e.g. 0x40.
std::string DescribeUsbFailure(const UsbOpenFailure& failure) {
    const std::string where =
        StringPrintf("%s (USB product id 0x%02X): ", failure.path.c_str(), failure.productId);
    if (failure.PermissionDenied())
        return where + PermissionAdvice(FactsOf(failure.path), /*usb=*/true);
    if (failure.Busy()) return where + DescribeBusy(failure.holder);
    return StringPrintf("%s (USB product id 0x%02X): cannot open (%s)", failure.path.c_str(),
                        failure.productId, std::strerror(failure.error));
}

bool CHIDControl::OpenListed(const HidDeviceInfo& device) {
    if (backend_.Open(device.path)) return true;
    // A failed open records an empty holder; only a failed lock in Connect passes the backend's
    // Holder().
    RecordOpenFailure(device, backend_.LastError(), {});
    return false;
}

void CHIDControl::RecordOpenFailure(const HidDeviceInfo& device, int error,
                                    const DeviceHolder& holder) {
    // lastError keeps only the latest failure, while openFailures gathers every one since Connect
    // last cleared it.
    lastError = static_cast<uint32_t>(error);
    openFailures.push_back({device.path, device.productId, error, holder});
    VARNEL_LOG("HID OpenError(%s, ProductId:%x, LastErr:%x) %s\n", device.path.c_str(),
               device.productId, static_cast<unsigned>(error), std::strerror(error));
}

bool CHIDControl::OpenDevice(uint16_t vendorId, uint16_t productId, const std::string& path) {
    for (const auto& device : backend_.Enumerate(vendorId)) {
        // Enumeration is filtered again by both ids; an empty path accepts any matching device,
        // and the first that opens wins.
        if (device.vendorId != vendorId || device.productId != productId) continue;
        if (!path.empty() && device.path != path) continue;
        if (OpenListed(device)) return true;
    }
    return false;
}

bool CHIDControl::WriteReport(const std::array<uint8_t, kCommandBytes>& command) {
    // Byte 0 is the report id, bytes 1 to 33 the command, and the last two bytes stay zero.
    std::vector<uint8_t> report(kOutputReportBytes, 0);  // byte 0: report id 0
    std::copy(command.begin(), command.end(), report.begin() + 1);
    // Reset first so the log line in Attempt shows only this write's outcome.
    lastWaitResult = kNoWait;
    cancelError = 0;
    switch (backend_.Write(report, kWriteWaitMs)) {
        case HidIo::kOk: lastWaitResult = kWaitCompleted; return true;
        case HidIo::kTimeout:
            lastWaitResult = kWaitTimedOut;
            lastError = static_cast<uint32_t>(backend_.LastError());
            return false;
        // A plain error records the errno but leaves lastWaitResult at kNoWait.
        case HidIo::kError: break;
    }
    lastError = static_cast<uint32_t>(backend_.LastError());
    return false;
}

bool CHIDControl::ReadReport(std::string& answer) {
    std::vector<uint8_t> report;
    if (backend_.Read(report, kReadWaitMs) != HidIo::kOk) return false;
    answer.clear();
    // Starts at 1 to skip the report id and stops at the first zero byte or after the first
    // carriage return, which is kept: bytes 00 '(' '2' '\r' 00 give "(2\r".
    for (size_t i = 1; i < report.size() && report[i] != 0; ++i) {
        answer.push_back(static_cast<char>(report[i]));
        if (report[i] == '\r') break;
    }
    return true;
}

CUPS_USBConnection::CUPS_USBConnection(std::unique_ptr<HidBackend> backend)
    : backend_(backend ? std::move(backend) : MakeHidapiBackend()), device_(*backend_) {}

CUPS_USBConnection::~CUPS_USBConnection() { Close(); }

void CUPS_USBConnection::Close() {
    portName.clear();
    device_.CloseDevice();
    backend_->Unlock();
    lockedPath_.clear();
}

LinkResult CUPS_USBConnection::Connect() {
    // One enumeration; trying the candidates by increasing product id makes the same choice as
    // asking for each product id in turn.
    Close();
    // Cleared so OpenFailures and HeldByDriver describe only this connect.
    device_.openFailures.clear();
    heldByDriver_.clear();
    std::vector<HidDeviceInfo> candidates;
    for (const auto& d : backend_->Enumerate(kVendorId)) {
        if (d.vendorId == kVendorId && ProductIdInRange(d.productId)) candidates.push_back(d);
    }
    // stable_sort keeps enumeration order among devices that share a product id.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.productId < b.productId; });
    for (const auto& d : candidates) {
        // Taken before it is opened, and held across the reopening of a second attempt.
        if (!backend_->Lock(d.path)) {
            device_.RecordOpenFailure(d, backend_->LastError(), backend_->Holder());
            continue;
        }
        if (!device_.OpenListed(d)) {
            // The lock is given up when the open fails, so each candidate holds only its own lock.
            backend_->Unlock();
            continue;
        }
        productId_ = d.productId;
        lockedPath_ = d.path;
        portName = "USB";
        return kLinkOk;
    }
    // A device of the vendor that another driver holds has no hidraw node, so the enumeration
    // above cannot see it.
    heldByDriver_ = FindUsbDevicesWithoutHidraw(kVendorId);
    // Returned both when no device exists and when every one failed; callers tell these apart
    // through OpenFailures and HeldByDriver.
    return kLinkNoUsbDevice;
}

bool CUPS_USBConnection::Attempt(const std::array<uint8_t, CHIDControl::kCommandBytes>& command,
                                 std::string& answer) {
    if (!device_.WriteReport(command)) {
        VARNEL_LOG("HID WriteError(LastErr:%x, LastResult:%x, CancelError:%x)\n", device_.lastError,
                   device_.lastWaitResult, device_.cancelError);
        return false;
    }
    if (!device_.ReadReport(answer)) {
        VARNEL_LOG("HID ReadError(%x)\n", device_.lastError);
        return false;
    }
    return true;
}

LinkResult CUPS_USBConnection::SendCommand(const std::string& command, std::string& response) {
    std::string wire;
    LinkResult encoded = EncodeCommand(command, CHIDControl::kCommandBytes, wire);
    // A refused command returns before anything is written.
    if (encoded != kLinkOk) return encoded;
    std::array<uint8_t, CHIDControl::kCommandBytes> buffer{};
    std::copy(wire.begin(), wire.end(), buffer.begin());

    std::string answer;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (attempt > 1) {
            // A fresh handle also drops any report that arrived late for the first attempt.
            // A device that cannot be opened again has gone away (unplugged).
            device_.CloseDevice();
            // Only the device this link holds: another of the same product id may be another
            // program's.
            if (!device_.OpenDevice(kVendorId, productId_, lockedPath_)) return kLinkLost;
        }
        if (Attempt(buffer, answer)) {
            // The answer is converted from CP932 to UTF-8, its carriage return kept.
            response = Cp932ToUtf8(answer);
            return kLinkOk;
        }
    }
    // Both attempts failed without the device disappearing.
    return kLinkUsbFailed;
}

}  // namespace varnel
