#pragma once
// Test fake of the serial device seam: a set of scripted devices by path. What a device sends
// becomes readable at a tick of the tick seam, so tests with a ManualTick can place every byte
// of an answer exactly relative to the link's polls. Another() gives further handles on the
// same devices, so several of them can be open at once, as the search for the UPS does.
// Waiting for input passes the time through the sleeper seam, as sleeping does.

#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/serial_port.h"

namespace varnel {

class FakeSerialPort : public SerialPort {
public:
    // Bytes a device sends, `afterMs` after the command was written.
    struct Chunk {
        uint32_t afterMs = 0;
        std::string bytes;
    };
    struct Device {
        int openError = 0;               // errno that Open fails with; 0 opens
        // The first this many opens find the port held by `holder` (EWOULDBLOCK).
        int busyOpens = 0;
        DeviceHolder holder;  // the holder an open that fails with EWOULDBLOCK names
        int configureError = 0;          // errno that Configure fails with
        unsigned long reportedBaud = 0;  // 0: the rate asked for
        bool writeFails = false;
        int writeError = EIO;  // errno of a failing write
        // From this tick on the device is gone (unplugged): the port can no longer tell what is
        // queued and every write fails with EIO. Never when unset.
        std::optional<uint32_t> goneAt;
        // The device's reaction to each command line (without its carriage return).
        std::function<std::vector<Chunk>(const std::string& command)> respond;
        // Bytes queued for reading, each with the tick from which it is readable.
        std::deque<std::pair<uint32_t, unsigned char>> input;
        std::vector<std::string> commands;  // every command line received
        std::vector<uint32_t> commandAt;    // the tick of each, when its carriage return came
        std::vector<uint32_t> openedAt;     // the tick of every successful open
        std::vector<uint32_t> closedAt;     // the tick of every close of an open handle
        int opens = 0;                      // every open asked for, failed ones included
        int openHandles = 0;                // handles that have it open now
        unsigned long configuredBaud = 0;
        bool modemLinesCleared = false;
    };

    FakeSerialPort();
    ~FakeSerialPort() override { Close(); }

    // A device that answers every command with the same text and a carriage return at once.
    static Device Answering(const std::string& text);
    // A device that answers with the result of a function (a carriage return is added).
    static Device Answering(std::function<std::string(const std::string&)> answer);

    Device& Add(const std::string& path, Device device);
    Device& Add(const std::string& path) { return Add(path, Device()); }
    Device& At(const std::string& path) { return shared_->devices.at(path); }
    // Puts bytes into a device's input queue now, as if it had sent them unasked.
    void Inject(const std::string& path, const std::string& bytes);

    std::unique_ptr<SerialPort> Another() const override;
    bool Open(const std::string& path) override;
    bool Configure(unsigned long baud, unsigned readTimeoutMs) override;
    void ClearModemLines() override;
    unsigned long ActualBaud() override;
    int QueuedBytes() override;
    int ReadByte(unsigned char& byte) override;
    // Sleeps (through the sleeper seam) until the first tick at which one of the ports has a
    // byte readable or its device is gone, at most timeoutMs.
    void AwaitInput(const std::vector<SerialPort*>& ports, uint32_t timeoutMs) override;
    bool Write(const std::string& bytes) override;
    void Close() override;
    DeviceHolder Holder() const override { return holder_; }
    bool IsOpen() const override { return open_ != nullptr; }
    int LastError() const override { return error_; }

private:
    struct Shared {
        std::map<std::string, Device> devices;
        std::vector<std::string> written;
    };
    explicit FakeSerialPort(std::shared_ptr<Shared> shared);
    bool Gone() const;
    // Ticks from now until this port has input or is gone; nullopt when neither will happen.
    std::optional<uint32_t> TimeToInput() const;

    std::shared_ptr<Shared> shared_;
    Device* open_ = nullptr;
    std::string pendingLine_;
    int error_ = 0;
    DeviceHolder holder_;

public:
    // Raw bytes of every write, on any device through any handle, in order.
    std::vector<std::string>& written = shared_->written;
};

}  // namespace varnel
