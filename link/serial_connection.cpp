#include "link/serial_connection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/text.h"
#include "link/port_discovery.h"

namespace varnel {

std::string DescribeProbe(const PortProbe& probe) {
    const char* path = probe.path.c_str();
    switch (probe.outcome) {
        case ProbeOutcome::kFound: return StringPrintf("%s: UPS found", path);
        case ProbeOutcome::kPermissionDenied:
            return StringPrintf(
                "%s: permission denied - the user must be in the 'dialout' group "
                "(sudo usermod -aG dialout $USER, then log in again)",
                path);
        case ProbeOutcome::kBusy:
            return StringPrintf("%s: busy - another program is using the port", path);
        case ProbeOutcome::kCannotOpen:
            return StringPrintf("%s: cannot open (%s)", path, std::strerror(probe.error));
        case ProbeOutcome::kNotConfigurable:
            return StringPrintf("%s: not a usable serial port (%s)", path,
                                std::strerror(probe.error));
        case ProbeOutcome::kNoAnswer:
            return StringPrintf("%s: no answer to the status query", path);
        case ProbeOutcome::kWrongAnswer:
            return StringPrintf("%s: answered the status query with %zu characters instead of %zu",
                                path, probe.answerLength,
                                CUPS_SerialConnection::kProbeAnswerLength);
    }
    return probe.path;
}

CUPS_SerialConnection::CUPS_SerialConnection(std::unique_ptr<SerialPort> port)
    : port_(port ? std::move(port) : MakeTermiosSerialPort()) {}

CUPS_SerialConnection::~CUPS_SerialConnection() { Close(); }

void CUPS_SerialConnection::Close() { port_->Close(); }

bool CUPS_SerialConnection::OpenPort(const std::string& path, unsigned long baud,
                                     unsigned timeoutMs, PortProbe& probe) {
    probe.path = path;
    if (port_->IsOpen()) Close();
    if (!port_->Open(path)) {
        probe.error = port_->LastError();
        switch (probe.error) {
            case EACCES:
            case EPERM: probe.outcome = ProbeOutcome::kPermissionDenied; break;
            case EWOULDBLOCK:
            case EBUSY: probe.outcome = ProbeOutcome::kBusy; break;
            default: probe.outcome = ProbeOutcome::kCannotOpen; break;
        }
        return false;
    }
    if (!port_->Configure(baud, timeoutMs)) {
        probe.error = port_->LastError();
        probe.outcome = ProbeOutcome::kNotConfigurable;
        std::fprintf(stderr, "Serial port error %d\n", probe.error);
        std::fflush(stderr);
        Close();
        return false;
    }
    port_->ClearModemLines();
    unsigned long actual = port_->ActualBaud();
    if (actual != 0 && actual != baud) {
        std::fprintf(stderr, "Serial port actual baud rate is %ld\n", static_cast<long>(actual));
        std::fflush(stderr);
    }
    return true;
}

LinkResult CUPS_SerialConnection::Connect() {
    probes_.clear();
    std::vector<std::string> ports = PortsToProbe();
    for (const auto& path : ports) {
        PortProbe probe;
        // A port that cannot be opened costs nothing: no pause, no probe.
        if (!OpenPort(path, kProbeBaud, kPortTimeoutMs, probe)) {
            probes_.push_back(probe);
            continue;
        }
        // Opening a port can wake a device up; give it time to settle before the probe.
        TheSleeper().Sleep(kPauseAfterOpenMs);
        std::string answer;
        probe.result = SendCommand("Q1", answer);
        size_t length = probe.result == kLinkOk ? CodePointCount(answer) : 0;
        if (probe.result == kLinkOk && length == kProbeAnswerLength) {
            probe.outcome = ProbeOutcome::kFound;
            probes_.push_back(probe);
            portName = path;
            return kLinkOk;
        }
        probe.outcome = length == 0 ? ProbeOutcome::kNoAnswer : ProbeOutcome::kWrongAnswer;
        probe.answerLength = length;
        probes_.push_back(probe);
        Close();
    }
    return kLinkNoUps;
}

size_t CUPS_SerialConnection::ReadQueued(std::string& buffer, size_t limit) {
    size_t stored = 0;
    while (stored < limit) {
        if (port_->QueuedBytes() <= 0) break;
        unsigned char byte = 0;
        if (port_->ReadByte(byte) != 1) break;
        if (byte == '\r') continue;
        buffer.push_back(static_cast<char>(byte));
        ++stored;
    }
    return stored;
}

LinkResult CUPS_SerialConnection::SendCommand(const std::string& command, std::string& response) {
    if (!port_->IsOpen()) return kLinkNoUps;
    std::string wire;
    LinkResult encoded = EncodeCommand(command, kCommandBufferBytes, wire);
    if (encoded != kLinkOk) return encoded;

    // Bytes still queued belong to an earlier exchange (a late or over-long answer); read them
    // away until the line stays quiet, so they are not taken for this command's answer.
    int budgetUsed = 0;
    std::string buffer;
    while (ReadQueued(buffer, kMaxResponseBytes) > 0) {
        if (++budgetUsed > kMaxDrainReads) return kLinkNoUps;
        TheSleeper().Sleep(kDrainPauseMs);
        buffer.clear();
    }
    buffer.clear();

    // A write that fails is reported as a missing answer rather than as an empty success.
    if (!port_->Write(wire)) return kLinkTimeout;

    // The polls keep to a grid from the moment the command went out (start + n x 50 ms), so the
    // time spent reading and the sleeper's overshoot do not stretch the exchange poll by poll.
    // A process held up past the next poll's time starts the grid again from now, rather than
    // polling back to back and counting empty polls while the answer is still on the line.
    uint32_t nextPoll = Tick().GetTickCount() + kPollPauseMs;
    int emptyPolls = 0;
    for (;;) {
        int32_t left = static_cast<int32_t>(nextPoll - Tick().GetTickCount());
        if (left > 0) TheSleeper().Sleep(static_cast<uint32_t>(left));
        nextPoll += kPollPauseMs;
        if (static_cast<int32_t>(nextPoll - Tick().GetTickCount()) <= 0)
            nextPoll = Tick().GetTickCount() + kPollPauseMs;
        size_t got = ReadQueued(buffer, kMaxResponseBytes - buffer.size());
        if (!buffer.empty() && got == 0) {
            if (++emptyPolls >= kEmptyPollsThatEnd) break;
        } else if (++budgetUsed > kPollBudget) {
            return kLinkTimeout;
        }
    }
    // The answer is text up to its first zero byte, like the buffer it would be read into.
    buffer.resize(std::strlen(buffer.c_str()));
    response = Cp932ToUtf8(buffer);
    return kLinkOk;
}

}  // namespace varnel
