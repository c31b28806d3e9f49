#pragma once
// Test fake of the HID device seam: a list of present devices and scripted results for
// writes and reads. Without a scripted read, a read answers the last command written through
// `respond`, as a device would.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/hid_backend.h"

namespace varnel {

class FakeHidBackend : public HidBackend {
public:
    struct Device {
        HidDeviceInfo info;
        int openError = 0;  // errno that opening fails with; 0 opens
        // The first this many locks find the device held by `holder` (EWOULDBLOCK).
        int busyLocks = 0;
        DeviceHolder holder;
    };
    struct ReadStep {
        HidIo io = HidIo::kOk;
        std::vector<uint8_t> report;  // report id first
    };

    // A device of the vendor with the product id, at "/dev/hidraw<N>" in order of adding.
    Device& AddDevice(uint16_t vendorId, uint16_t productId, int openError = 0);
    // Queues the outcome of the next write (default: kOk) or read.
    void QueueWrite(HidIo io, int error = 0) { writes_.push_back({io, error}); }
    void QueueRead(ReadStep step) { reads_.push_back(std::move(step)); }
    // An input report holding the text (report id 0 first, zero padding to 65 bytes).
    static ReadStep Report(const std::string& text);

    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId) override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return !openPath.empty(); }
    bool Lock(const std::string& path) override;
    void Unlock() override { lockedPath.clear(); }
    DeviceHolder Holder() const override { return holder_; }
    HidIo Write(const std::vector<uint8_t>& report, uint32_t timeoutMs) override;
    HidIo Read(std::vector<uint8_t>& report, uint32_t timeoutMs) override;
    int LastError() const override { return error_; }

    // The device's answer to a command (without its carriage return; one is added).
    std::function<std::string(const std::string&)> respond;

    std::vector<Device> devices;
    std::string openPath;
    std::string lockedPath;           // the device this backend holds exclusively
    std::vector<std::string> locked;  // every successful lock, in order
    std::vector<std::string> opened;  // every successful open, in order
    int enumerations = 0;
    int closes = 0;
    std::vector<std::vector<uint8_t>> written;
    std::vector<uint32_t> writeTimeouts, readTimeouts;

private:
    struct WriteStep {
        HidIo io;
        int error;
    };
    std::deque<WriteStep> writes_;
    std::deque<ReadStep> reads_;
    int error_ = 0;
    DeviceHolder holder_;
};

}  // namespace varnel
