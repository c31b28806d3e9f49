/*
 * Implements the fake serial port over a device table that every handle made by Another() shares,
 * so several handles can open different devices and all writes land in one log. Open looks the
 * path up and spends scripted busy opens, then the open error, before taking the device as open;
 * the other calls then act on that device. Write splits bytes into command lines at each carriage
 * return and queues the device's answer chunks with the ticks at which they become readable.
 * QueuedBytes, ReadByte and AwaitInput compare those ticks with the tick seam.
 */
#include "tests/support/fake_serial_port.h"

#include <algorithm>
#include <cerrno>

#include "base/clock.h"

namespace varnel {

FakeSerialPort::FakeSerialPort() : FakeSerialPort(std::make_shared<Shared>()) {}

FakeSerialPort::FakeSerialPort(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

std::unique_ptr<SerialPort> FakeSerialPort::Another() const {
    // The new handle shares the device table but keeps its own open device, pending line and
    // error.
    return std::unique_ptr<SerialPort>(new FakeSerialPort(shared_));
}

FakeSerialPort::Device FakeSerialPort::Answering(const std::string& text) {
    return Answering([text](const std::string&) { return text; });
}

FakeSerialPort::Device FakeSerialPort::Answering(
    std::function<std::string(const std::string&)> answer) {
    Device d;
    d.respond = [answer](const std::string& command) {
        // The whole answer arrives at once, as one chunk with no delay.
        return std::vector<Chunk>{{0, answer(command) + "\r"}};
    };
    return d;
}

FakeSerialPort::Device& FakeSerialPort::Add(const std::string& path, Device device) {
    // Adding under an existing path replaces that device.
    return shared_->devices[path] = std::move(device);
}

void FakeSerialPort::Inject(const std::string& path, const std::string& bytes) {
    Device& d = At(path);
    uint32_t now = Tick().GetTickCount();
    // Injected bytes are readable from the current tick on.
    for (char c : bytes) d.input.emplace_back(now, static_cast<unsigned char>(c));
}

bool FakeSerialPort::Open(const std::string& path) {
    Close();
    auto it = shared_->devices.find(path);
    if (it == shared_->devices.end()) {
        error_ = ENOENT;
        return false;
    }
    // The count includes every attempt, made before the busy and error checks.
    ++it->second.opens;
    holder_ = {};
    // Busy opens are spent before openError: with busyOpens 1 and openError EACCES, the first open
    // reports a busy holder and the second fails with EACCES.
    if (it->second.busyOpens > 0) {
        --it->second.busyOpens;
        error_ = EWOULDBLOCK;
        holder_ = it->second.holder;
        return false;
    }
    if (it->second.openError != 0) {
        error_ = it->second.openError;
        if (error_ == EWOULDBLOCK) holder_ = it->second.holder;
        return false;
    }
    open_ = &it->second;
    ++open_->openHandles;
    open_->openedAt.push_back(Tick().GetTickCount());
    // A partial line from an earlier open is dropped, so it cannot join the next command.
    pendingLine_.clear();
    return true;
}

void FakeSerialPort::Close() {
    if (open_) {
        --open_->openHandles;
        open_->closedAt.push_back(Tick().GetTickCount());
    }
    open_ = nullptr;
}

bool FakeSerialPort::Configure(unsigned long baud, unsigned) {
    if (open_->configureError != 0) {
        error_ = open_->configureError;
        return false;
    }
    open_->configuredBaud = baud;
    return true;
}

void FakeSerialPort::ClearModemLines() { open_->modemLinesCleared = true; }

unsigned long FakeSerialPort::ActualBaud() {
    return open_->reportedBaud != 0 ? open_->reportedBaud : open_->configuredBaud;
}

bool FakeSerialPort::Gone() const {
    // The signed difference keeps the comparison right across tick wraparound: with goneAt 100,
    // tick 99 gives -1 (not gone) and tick 100 gives 0 (gone).
    return open_->goneAt && static_cast<int32_t>(Tick().GetTickCount() - *open_->goneAt) >= 0;
}

int FakeSerialPort::QueuedBytes() {
    if (Gone()) {
        error_ = EIO;
        return -1;
    }
    uint32_t now = Tick().GetTickCount();
    int n = 0;
    for (const auto& [at, byte] : open_->input) {
        // Counting stops at the first byte not yet due; later bytes are not counted even if they
        // are due.
        if (static_cast<int32_t>(now - at) < 0) break;
        ++n;
    }
    return n;
}

std::optional<uint32_t> FakeSerialPort::TimeToInput() const {
    if (!open_) return std::nullopt;
    uint32_t now = Tick().GetTickCount();
    std::optional<uint32_t> soonest;
    auto consider = [&](uint32_t at) {
        int32_t in = static_cast<int32_t>(at - now);
        // A tick already passed counts as a wait of 0, so AwaitInput then does not sleep.
        uint32_t wait = in > 0 ? static_cast<uint32_t>(in) : 0;
        if (!soonest || wait < *soonest) soonest = wait;
    };
    if (open_->goneAt) consider(*open_->goneAt);
    for (const auto& entry : open_->input) consider(entry.first);
    return soonest;
}

void FakeSerialPort::AwaitInput(const std::vector<SerialPort*>& ports, uint32_t timeoutMs) {
    uint32_t wait = timeoutMs;
    for (SerialPort* port : ports) {
        std::optional<uint32_t> in = static_cast<FakeSerialPort*>(port)->TimeToInput();
        // Ports with nothing pending leave the wait at the timeout.
        if (in) wait = std::min(wait, *in);
    }
    // With a ManualTick as the sleeper, the sleep advances the tick, so the awaited bytes become
    // due.
    if (wait > 0) TheSleeper().Sleep(wait);
}

int FakeSerialPort::ReadByte(unsigned char& byte) {
    // This gives 0 both when nothing is due and when the device is gone, where QueuedBytes gives
    // -1.
    if (QueuedBytes() <= 0) return 0;
    byte = open_->input.front().second;
    open_->input.pop_front();
    return 1;
}

bool FakeSerialPort::Write(const std::string& bytes) {
    // Every write is logged, even one that then fails.
    written.push_back(bytes);
    if (open_->writeFails || Gone()) {
        // A gone device fails with EIO, even when writeError names another errno.
        error_ = Gone() ? EIO : open_->writeError;
        return false;
    }
    uint32_t now = Tick().GetTickCount();
    for (char c : bytes) {
        if (c != '\r') {
            pendingLine_.push_back(c);
            continue;
        }
        // The line is recorded without its carriage return; bytes after the last carriage return
        // wait for the next Write.
        open_->commands.push_back(pendingLine_);
        open_->commandAt.push_back(now);
        if (open_->respond) {
            // Chunks follow each other on the line: a later chunk never overtakes an earlier one.
            uint32_t last = open_->input.empty() ? now : open_->input.back().first;
            for (const auto& chunk : open_->respond(pendingLine_)) {
                uint32_t at = now + chunk.afterMs;
                // At tick 1000, chunks after 50 ms and then 10 ms both become readable at 1050; if
                // the queue already ends at 1200, both move to 1200.
                if (static_cast<int32_t>(at - last) < 0) at = last;
                for (char b : chunk.bytes)
                    open_->input.emplace_back(at, static_cast<unsigned char>(b));
                last = at;
            }
        }
        pendingLine_.clear();
    }
    return true;
}

}  // namespace varnel
