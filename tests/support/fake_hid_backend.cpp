/*
 * Implements the fake HID backend. AddDevice registers devices, which Enumerate filters by vendor
 * id. Open and Lock look devices up by path and fail with a scripted errno, or ENOENT for an
 * unknown path. Write and Read take queued outcomes in order. When no read is queued, Read takes
 * the text of the last written report and builds an input report from what respond answers. Every
 * call records its path, report or timeout in public fields that tests inspect.
 */
#include "tests/support/fake_hid_backend.h"

#include <cerrno>

namespace varnel {

FakeHidBackend::Device& FakeHidBackend::AddDevice(uint16_t vendorId, uint16_t productId,
                                                  int openError) {
    Device d;
    // Paths follow the order of adding: the first device is /dev/hidraw0, the second /dev/hidraw1.
    d.info.path = "/dev/hidraw" + std::to_string(devices.size());
    d.info.vendorId = vendorId;
    d.info.productId = productId;
    d.openError = openError;
    devices.push_back(d);
    return devices.back();
}

FakeHidBackend::ReadStep FakeHidBackend::Report(const std::string& text) {
    ReadStep step;
    // 65 bytes hold report id 0 at index 0 and 64 bytes of text; a 70-character text keeps only
    // its first 64.
    step.report.assign(65, 0);
    for (size_t i = 0; i < text.size() && i + 1 < step.report.size(); ++i)
        step.report[i + 1] = static_cast<uint8_t>(text[i]);
    return step;
}

std::vector<HidDeviceInfo> FakeHidBackend::Enumerate(uint16_t vendorId) {
    ++enumerations;
    std::vector<HidDeviceInfo> list;
    for (const auto& d : devices)
        if (d.info.vendorId == vendorId) list.push_back(d.info);
    return list;
}

bool FakeHidBackend::Open(const std::string& path) {
    // Opening always closes first, so a failed open leaves nothing open.
    Close();
    for (const auto& d : devices) {
        if (d.info.path != path) continue;
        if (d.openError != 0) {
            error_ = d.openError;
            return false;
        }
        openPath = path;
        opened.push_back(path);
        return true;
    }
    error_ = ENOENT;
    return false;
}

bool FakeHidBackend::Lock(const std::string& path) {
    Unlock();
    // The holder is cleared on each attempt, so Holder() names someone only after this very call
    // failed as busy.
    holder_ = {};
    for (auto& d : devices) {
        if (d.info.path != path) continue;
        // With busyLocks 2, the first two locks fail with EWOULDBLOCK and the third goes on to the
        // checks below.
        if (d.busyLocks > 0) {
            --d.busyLocks;
            error_ = EWOULDBLOCK;
            holder_ = d.holder;
            return false;
        }
        // A node that may not be opened cannot be locked either.
        if (d.openError == EACCES || d.openError == EPERM) {
            error_ = d.openError;
            return false;
        }
        lockedPath = path;
        locked.push_back(path);
        return true;
    }
    error_ = ENOENT;
    return false;
}

void FakeHidBackend::Close() {
    if (!openPath.empty()) ++closes;
    openPath.clear();
}

HidIo FakeHidBackend::Write(const std::vector<uint8_t>& report, uint32_t timeoutMs) {
    writeTimeouts.push_back(timeoutMs);
    if (!IsOpen()) {
        error_ = EBADF;
        return HidIo::kError;
    }
    written.push_back(report);
    if (writes_.empty()) return HidIo::kOk;
    WriteStep step = writes_.front();
    writes_.pop_front();
    // The errno is set only when the scripted outcome is a failure.
    if (step.io != HidIo::kOk) error_ = step.error;
    return step.io;
}

HidIo FakeHidBackend::Read(std::vector<uint8_t>& report, uint32_t timeoutMs) {
    readTimeouts.push_back(timeoutMs);
    if (!IsOpen()) return HidIo::kError;
    ReadStep step;
    if (!reads_.empty()) {
        step = reads_.front();
        reads_.pop_front();
    } else if (respond && !written.empty()) {
        const auto& last = written.back();
        std::string command;
        // The command starts after the report id and stops at the first carriage return or zero
        // byte, so {0,'Q','1','\r',0,...} gives "Q1".
        for (size_t i = 1; i < last.size() && last[i] != '\r' && last[i] != 0; ++i)
            command.push_back(static_cast<char>(last[i]));
        step = Report(respond(command) + "\r");
    } else {
        // With nothing queued and no responder or nothing written, the read times out and report
        // becomes empty.
        step.io = HidIo::kTimeout;
    }
    report = step.report;
    return step.io;
}

}  // namespace varnel
