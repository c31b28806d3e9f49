// The termios serial port: open + flock + the shared lock file for exclusive use, raw 8N1
// without flow control, FIONREAD for the bytes queued, poll() to wait for them, non-blocking
// single-byte reads.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iterator>

#include "link/serial_port.h"

namespace varnel {
namespace {

struct Speed {
    unsigned long baud;
    speed_t code;
};

constexpr Speed kSpeeds[] = {
    {300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400},
};

bool SpeedCode(unsigned long baud, speed_t& code) {
    for (const auto& s : kSpeeds) {
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    }
    return false;
}

unsigned long SpeedBaud(speed_t code) {
    for (const auto& s : kSpeeds)
        if (s.code == code) return s.baud;
    return 0;
}

// How long a write may wait for room in the output queue. A command is at most 33 bytes, so
// this only ever matters when the device has stopped taking data.
constexpr int kWriteTimeoutMs = 1000;

class TermiosSerialPort : public SerialPort {
public:
    ~TermiosSerialPort() override { Close(); }

    std::unique_ptr<SerialPort> Another() const override {
        return std::make_unique<TermiosSerialPort>();
    }

    bool Open(const std::string& path) override {
        Close();
        // O_NONBLOCK: opening a port without carrier must not hang, and reads only ever take
        // what FIONREAD has announced.
        int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error_ = errno;
            return false;
        }
        holder_ = {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            error_ = errno;
            ::close(fd);
            if (error_ == EWOULDBLOCK) holder_ = FindDeviceHolder(path);
            return false;
        }
        // The flock keeps out other Varnel programs; the lock file the programs that only
        // honour that convention.
        if (lockFile_.Take(path, &holder_) == CLockFile::Outcome::kHeld) {
            error_ = EWOULDBLOCK;
            ::close(fd);
            return false;
        }
        fd_ = fd;
        error_ = 0;
        return true;
    }

    bool Configure(unsigned long baud, unsigned readTimeoutMs) override {
        termios tio{};
        speed_t code;
        if (!SpeedCode(baud, code)) {
            error_ = EINVAL;
            return false;
        }
        if (::tcgetattr(fd_, &tio) != 0) {
            error_ = errno;
            return false;
        }
        ::cfmakeraw(&tio);
        tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        tio.c_cflag |= CS8 | CLOCAL | CREAD;
        tio.c_iflag &= ~(IXON | IXOFF | IXANY);
        tio.c_cc[VMIN] = 0;
        unsigned tenths = (readTimeoutMs + 99) / 100;
        tio.c_cc[VTIME] = static_cast<cc_t>(tenths > 255 ? 255 : tenths);
        ::cfsetispeed(&tio, code);
        ::cfsetospeed(&tio, code);
        if (::tcsetattr(fd_, TCSANOW, &tio) != 0) {
            error_ = errno;
            return false;
        }
        return true;
    }

    void ClearModemLines() override {
        int lines = TIOCM_DTR | TIOCM_RTS;
        (void)::ioctl(fd_, TIOCMBIC, &lines);
    }

    unsigned long ActualBaud() override {
        termios tio{};
        if (::tcgetattr(fd_, &tio) != 0) return 0;
        return SpeedBaud(::cfgetospeed(&tio));
    }

    int QueuedBytes() override {
        int queued = 0;
        if (::ioctl(fd_, FIONREAD, &queued) != 0) {
            error_ = errno;
            return -1;
        }
        return queued;
    }

    int ReadByte(unsigned char& byte) override {
        ssize_t n = ::read(fd_, &byte, 1);
        if (n < 0) error_ = errno;
        return static_cast<int>(n);
    }

    void AwaitInput(const std::vector<SerialPort*>& ports, uint32_t timeoutMs) override {
        std::vector<pollfd> fds;
        std::vector<TermiosSerialPort*> owners;
        for (SerialPort* port : ports) {
            auto* termios = dynamic_cast<TermiosSerialPort*>(port);
            if (!termios || termios->fd_ < 0) continue;
            fds.push_back({termios->fd_, POLLIN, 0});
            owners.push_back(termios);
        }
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += timeoutMs / 1000;
        deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000;
        if (deadline.tv_nsec >= 1000000000) {
            ++deadline.tv_sec;
            deadline.tv_nsec -= 1000000000;
        }
        for (;;) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            long long left =
                (deadline.tv_sec - now.tv_sec) * 1000000000LL + (deadline.tv_nsec - now.tv_nsec);
            if (left <= 0) return;
            timespec wait{static_cast<time_t>(left / 1000000000),
                          static_cast<long>(left % 1000000000)};
            int r = ::ppoll(fds.data(), fds.size(), &wait, nullptr);
            if (r == 0) return;
            if (r < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // Ready means bytes to read or a port gone (FIONREAD then fails). A port that says
            // it is ready with neither is left out of the rest of the wait, so that it cannot
            // turn the wait into a busy loop.
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].fd < 0 || fds[i].revents == 0) continue;
                if (owners[i]->QueuedBytes() != 0) return;
                fds[i].fd = -1;
            }
        }
    }

    bool Write(const std::string& bytes) override {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) {
                error_ = errno;
                return false;
            }
            pollfd p{fd_, POLLOUT, 0};
            int r = ::poll(&p, 1, kWriteTimeoutMs);
            if (r <= 0) {
                error_ = r == 0 ? ETIMEDOUT : errno;
                return false;
            }
        }
        return true;
    }

    void Close() override {
        // The lock file goes first: whoever gets the flock next finds no file of ours.
        lockFile_.Release();
        if (fd_ >= 0) ::close(fd_);  // closing also releases the flock
        fd_ = -1;
    }

    DeviceHolder Holder() const override { return holder_; }

    bool IsOpen() const override { return fd_ >= 0; }
    int LastError() const override { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    CLockFile lockFile_;
    DeviceHolder holder_;
};

}  // namespace

std::unique_ptr<SerialPort> MakeTermiosSerialPort() {
    return std::make_unique<TermiosSerialPort>();
}

}  // namespace varnel
