#include "link/serial_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/text.h"
#include "link/device_access.h"
#include "link/port_discovery.h"
#include "link/serial_port_search.h"

namespace varnel {

std::string DescribeProbe(const PortProbe& probe) {
    const char* path = probe.path.c_str();
    switch (probe.outcome) {
        case ProbeOutcome::kFound: return StringPrintf("%s: UPS found", path);
        case ProbeOutcome::kPermissionDenied:
            return probe.path + ": " +
                   PermissionAdvice(probe.path, FactsOf(probe.path), /*usb=*/false);
        case ProbeOutcome::kBusy: return probe.path + ": " + DescribeBusy(probe.holder);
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

void CUPS_SerialConnection::Close() {
    port_->Close();
    unsettled_ = false;
    lost_ = false;
}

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
            case EBUSY:
                probe.outcome = ProbeOutcome::kBusy;
                probe.holder = port_->Holder();
                break;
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

LinkResult CUPS_SerialConnection::Connect() { return CSerialPortSearch(*this).Run(PortsToProbe()); }

size_t CUPS_SerialConnection::ReadQueued(std::string& buffer, size_t limit, bool& lineEnd) {
    size_t stored = 0;
    while (stored < limit) {
        int queued = port_->QueuedBytes();
        if (queued < 0) lost_ = true;
        if (queued <= 0) break;
        unsigned char byte = 0;
        if (port_->ReadByte(byte) != 1) break;
        lineEnd = byte == '\r';
        if (lineEnd) continue;
        buffer.push_back(static_cast<char>(byte));
        ++stored;
    }
    return stored;
}

LinkResult CUPS_SerialConnection::Unsettled(LinkResult result) {
    unsettled_ = true;
    unsettledSince_ = Tick().GetTickCount();
    return result;
}

LinkResult CUPS_SerialConnection::Lost() {
    port_->Close();
    unsettled_ = false;
    lost_ = true;
    return kLinkLost;
}

LinkResult CUPS_SerialConnection::AwaitQuietLine() {
    uint32_t start = Tick().GetTickCount();
    uint32_t quietSince = unsettledSince_;
    std::string discarded;
    bool lineEnd = false;
    for (;;) {
        if (ReadQueued(discarded, kMaxResponseBytes, lineEnd) > 0 || lineEnd)
            quietSince = Tick().GetTickCount();
        if (lost_) return Lost();
        discarded.clear();
        lineEnd = false;
        uint32_t now = Tick().GetTickCount();
        if (now - quietSince >= kQuietAfterFailureMs) break;
        if (now - start >= kMaxQuietWaitMs) return kLinkNoUps;
        TheSleeper().Sleep(std::min(kPollPauseMs, kQuietAfterFailureMs - (now - quietSince)));
    }
    unsettled_ = false;
    return kLinkOk;
}

LinkResult CUPS_SerialConnection::SendCommand(const std::string& command, std::string& response) {
    if (lost_) return kLinkLost;
    if (!port_->IsOpen()) return kLinkNoUps;
    std::string wire;
    LinkResult encoded = EncodeCommand(command, kCommandBufferBytes, wire);
    if (encoded != kLinkOk) return encoded;

    // The previous exchange ended without a complete answer, and the rest of that answer may
    // still be on its way: it must not be taken for this command's. Only then is there this
    // extra wait; an exchange that got its answer leaves the next one as it is.
    if (unsettled_) {
        LinkResult quiet = AwaitQuietLine();
        if (quiet != kLinkOk) return quiet;
    }

    CSerialExchange exchange(*this, std::move(wire), Tick().GetTickCount());
    for (;;) {
        int32_t left = static_cast<int32_t>(exchange.WakeAt() - Tick().GetTickCount());
        if (left > 0) TheSleeper().Sleep(static_cast<uint32_t>(left));
        exchange.Step();
        if (exchange.Finished()) break;
    }
    if (exchange.Result() != kLinkOk) return exchange.Result();
    response = Cp932ToUtf8(exchange.Answer());
    return kLinkOk;
}

CSerialExchange::CSerialExchange(CUPS_SerialConnection& link, std::string wire, uint32_t startAt)
    : link_(link), wire_(std::move(wire)), wakeAt_(startAt) {}

bool CSerialExchange::Due() const {
    return static_cast<int32_t>(wakeAt_ - Tick().GetTickCount()) <= 0;
}

void CSerialExchange::Step() {
    using Link = CUPS_SerialConnection;
    if (stage_ == Stage::kDone) return;
    if (stage_ == Stage::kDraining) {
        // Bytes still queued belong to an earlier exchange (a late or over-long answer); read
        // them away until the line stays quiet, so they are not taken for this answer.
        std::string stale;
        bool lineEnd = false;
        if (link_.ReadQueued(stale, Link::kMaxResponseBytes, lineEnd) > 0) {
            if (++budgetUsed_ > Link::kMaxDrainReads) return Finish(kLinkNoUps);
            wakeAt_ = Tick().GetTickCount() + Link::kDrainPauseMs;
            return;
        }
        if (link_.lost_) return Finish(kLinkLost);
        // A write that fails is a missing answer rather than an empty success; a device that
        // is gone, a lost link.
        if (!link_.port_->Write(wire_)) {
            int error = link_.port_->LastError();
            return Finish(error == EIO || error == ENXIO || error == ENODEV ? kLinkLost
                                                                            : kLinkTimeout);
        }
        stage_ = Stage::kCollecting;
        wakeAt_ = Tick().GetTickCount() + Link::kPollPauseMs;
        return;
    }
    wakeAt_ += Link::kPollPauseMs;
    if (Due()) wakeAt_ = Tick().GetTickCount() + Link::kPollPauseMs;
    size_t got = link_.ReadQueued(answer_, Link::kMaxResponseBytes - answer_.size(), answerEnded_);
    if (link_.lost_) {
        // Unplugged after the answer had reached its line end: the answer counts, the next
        // command finds the link lost.
        if (!answerEnded_ || answer_.empty()) return Finish(kLinkLost);
        link_.port_->Close();
        return Finish(kLinkOk);
    }
    if (answer_.empty() || got != 0) {
        if (++budgetUsed_ > Link::kPollBudget) Finish(kLinkTimeout);
        return;
    }
    // The third empty poll ends an answer that has reached its line end (or filled the buffer,
    // whose rest is drained before the next command). An answer that pauses longer before its
    // end is still coming: its rest would otherwise be taken for the next command's answer.
    // Such waiting polls use the budget, and when that runs out, what came is the answer.
    bool complete = answerEnded_ || answer_.size() >= Link::kMaxResponseBytes;
    if (++emptyPolls_ < Link::kEmptyPollsThatEnd) return;
    if (complete || ++budgetUsed_ > Link::kPollBudget) Finish(kLinkOk);
}

void CSerialExchange::Finish(LinkResult result) {
    stage_ = Stage::kDone;
    result_ = result;
    if (result == kLinkLost) link_.Lost();
    if (result == kLinkTimeout) link_.Unsettled(kLinkTimeout);
    // The answer is text up to its first zero byte, like the buffer it would be read into.
    if (result == kLinkOk) answer_.resize(std::strlen(answer_.c_str()));
}

}  // namespace varnel
