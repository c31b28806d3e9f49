// The hidapi (hidraw) backend of the USB HID link.

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>

#include "link/hid_backend.h"

namespace varnel {
namespace {

std::string Narrow(const wchar_t* text) {
    std::string out;
    if (!text) return out;
    for (; *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
    return out;
}

// hidapi reports failures as text; the errno of a failed open is what tells a missing
// permission from a vanished device, so it is taken from a plain open of the node.
int OpenErrno(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return EIO;
    }
    return errno;
}

class HidapiBackend : public HidBackend {
public:
    HidapiBackend() { initialised_ = hid_init() == 0; }
    ~HidapiBackend() override {
        Close();
        Unlock();
    }

    std::vector<HidDeviceInfo> Enumerate(uint16_t vendorId) override {
        std::vector<HidDeviceInfo> list;
        if (!initialised_) return list;
        hid_device_info* all = hid_enumerate(vendorId, 0);
        for (hid_device_info* d = all; d; d = d->next) {
            HidDeviceInfo info;
            info.path = d->path ? d->path : "";
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.product = Narrow(d->product_string);
            list.push_back(info);
        }
        hid_free_enumeration(all);
        return list;
    }

    bool Open(const std::string& path) override {
        Close();
        device_ = initialised_ ? hid_open_path(path.c_str()) : nullptr;
        if (!device_) {
            error_ = OpenErrno(path);
            return false;
        }
        error_ = 0;
        return true;
    }

    void Close() override {
        if (device_) hid_close(device_);
        device_ = nullptr;
    }

    bool IsOpen() const override { return device_ != nullptr; }

    // hidapi keeps its descriptor to itself, so the lock lives on a descriptor of its own on
    // the same node: flock locks of two descriptions of one node exclude each other.
    bool Lock(const std::string& path) override {
        Unlock();
        holder_ = {};
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno;
            ::close(fd);
            if (error_ == EWOULDBLOCK) holder_ = FindDeviceHolder(path);
            return false;
        }
        lockFd_ = fd;
        return true;
    }

    void Unlock() override {
        if (lockFd_ >= 0) ::close(lockFd_);
        lockFd_ = -1;
    }

    DeviceHolder Holder() const override { return holder_; }

    // hidraw writes block in the kernel until the transfer is done or the USB core gives up
    // (a few seconds), so the time-out cannot be enforced here; a failed transfer is an error.
    HidIo Write(const std::vector<uint8_t>& report, uint32_t) override {
        if (!device_) {
            error_ = EBADF;
            return HidIo::kError;
        }
        int n = hid_write(device_, report.data(), report.size());
        if (n < 0) {
            error_ = errno != 0 ? errno : EIO;
            return HidIo::kError;
        }
        if (static_cast<size_t>(n) != report.size()) {
            error_ = EIO;
            return HidIo::kError;
        }
        return HidIo::kOk;
    }

    HidIo Read(std::vector<uint8_t>& report, uint32_t timeoutMs) override {
        report.assign(kInputReportBytes, 0);
        if (!device_) {
            error_ = EBADF;
            return HidIo::kError;
        }
        // The UPS uses no numbered reports, so hidraw delivers the data without the report-id
        // byte; byte 0 stays the report id 0.
        int n = hid_read_timeout(device_, report.data() + 1, report.size() - 1,
                                 static_cast<int>(timeoutMs));
        if (n == 0) return HidIo::kTimeout;
        if (n < 0) {
            error_ = errno != 0 ? errno : EIO;
            return HidIo::kError;
        }
        report.resize(static_cast<size_t>(n) + 1);
        return HidIo::kOk;
    }

    int LastError() const override { return error_; }

private:
    static constexpr size_t kInputReportBytes = 65;
    bool initialised_ = false;
    hid_device* device_ = nullptr;
    int error_ = 0;
    int lockFd_ = -1;
    DeviceHolder holder_;
};

}  // namespace

std::unique_ptr<HidBackend> MakeHidapiBackend() { return std::make_unique<HidapiBackend>(); }

}  // namespace varnel
