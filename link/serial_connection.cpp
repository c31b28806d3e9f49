#include "link/serial_connection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/clock.h"
#include "base/logger.h"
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
            return probe.path + ": " + PermissionAdvice(FactsOf(probe.path), /*usb=*/false);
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

bool CUPS_SerialConnection::NextQueuedByte(unsigned char& byte) {
    int queued = port_->QueuedBytes();
    if (queued < 0) lost_ = true;
    return queued > 0 && port_->ReadByte(byte) == 1;
}

size_t CUPS_SerialConnection::ReadQueued(std::string& buffer, size_t limit, bool& lineEnd) {
    size_t stored = 0;
    unsigned char byte = 0;
    while (stored < limit && NextQueuedByte(byte)) {
        lineEnd = byte == '\r';
        if (lineEnd) continue;
        buffer.push_back(static_cast<char>(byte));
        ++stored;
    }
    return stored;
}

size_t CUPS_SerialConnection::ReadAnswer(std::string& answer, size_t limit, bool& ended) {
    size_t stored = 0;
    unsigned char byte = 0;
    while (stored < limit && NextQueuedByte(byte)) {
        if (answer.empty() && (byte == '\r' || byte == '\n')) {
            VARNEL_LOG("Serial: stale line end before the answer: %s\n",
                       VisibleText(std::string(1, static_cast<char>(byte))).c_str());
            continue;
        }
        if (byte == '\r') {
            ended = true;
            break;
        }
        answer.push_back(static_cast<char>(byte));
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
    for (;;) {
        std::string discarded;
        bool lineEnd = false;
        if (size_t n = ReadQueued(discarded, kMaxResponseBytes, lineEnd); n > 0 || lineEnd) {
            quietSince = Tick().GetTickCount();
            VARNEL_LOG("Serial: %zu stale bytes read away until the line is quiet: %s\n", n,
                       VisibleText(discarded).c_str());
        }
        if (lost_) return Lost();
        uint32_t now = Tick().GetTickCount();
        if (now - quietSince >= kQuietAfterFailureMs) break;
        if (now - start >= kMaxQuietWaitMs) return kLinkNoUps;
        port_->AwaitInput({port_.get()}, std::min(kQuietAfterFailureMs - (now - quietSince),
                                                  kMaxQuietWaitMs - (now - start)));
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
    while (!exchange.Finished()) {
        CSerialExchange::Await({&exchange});
        exchange.Step();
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

bool CSerialExchange::AwaitsBytes() const {
    return stage_ == Stage::kCollecting &&
           answer_.size() < CUPS_SerialConnection::kMaxResponseBytes;
}

void CSerialExchange::Await(const std::vector<CSerialExchange*>& exchanges) {
    uint32_t now = Tick().GetTickCount();
    int32_t left = INT32_MAX;
    std::vector<SerialPort*> listening;
    for (const CSerialExchange* e : exchanges) {
        if (e->Finished()) continue;
        left = std::min(left, static_cast<int32_t>(e->wakeAt_ - now));
        if (e->AwaitsBytes()) listening.push_back(e->link_.port_.get());
    }
    if (left <= 0 || left == INT32_MAX) return;
    if (listening.empty())
        TheSleeper().Sleep(static_cast<uint32_t>(left));
    else
        listening.front()->AwaitInput(listening, static_cast<uint32_t>(left));
}

void CSerialExchange::Step() {
    using Link = CUPS_SerialConnection;
    if (stage_ == Stage::kDone) return;
    if (stage_ == Stage::kDraining) {
        if (!Due()) return;
        // Bytes still queued belong to an earlier exchange (a late or over-long answer, what
        // followed an answer's line end); read them away until the line stays quiet, so they
        // are not taken for this answer.
        std::string stale;
        bool lineEnd = false;
        if (size_t n = link_.ReadQueued(stale, Link::kMaxResponseBytes, lineEnd); n > 0) {
            VARNEL_LOG("Serial: %zu stale bytes read away before the command: %s\n", n,
                       VisibleText(stale).c_str());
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
    bool pollDue = Due();
    if (AwaitsBytes()) {
        size_t room = Link::kMaxResponseBytes - answer_.size();
        if (link_.ReadAnswer(answer_, room, answerEnded_) > 0) arrivedSincePoll_ = true;
    }
    if (answerEnded_) return Finish(kLinkOk);
    // Gone before the answer's line end: what came is not the answer.
    if (link_.lost_) return Finish(kLinkLost);
    if (pollDue) Poll();
}

void CSerialExchange::Poll() {
    using Link = CUPS_SerialConnection;
    wakeAt_ += Link::kPollPauseMs;
    if (Due()) wakeAt_ = Tick().GetTickCount() + Link::kPollPauseMs;
    bool arrived = arrivedSincePoll_;
    arrivedSincePoll_ = false;
    if (answer_.empty() || arrived) {
        if (++budgetUsed_ > Link::kPollBudget) Finish(kLinkTimeout);
        return;
    }
    // The third empty poll ends an answer that has filled the buffer (its rest is drained
    // before the next command). An answer that pauses longer before its line end is still
    // coming: its rest would otherwise be taken for the next command's answer. Such waiting
    // polls use the budget, and when that runs out, what came is the answer.
    bool full = answer_.size() >= Link::kMaxResponseBytes;
    if (++emptyPolls_ < Link::kEmptyPollsThatEnd) return;
    if (full || ++budgetUsed_ > Link::kPollBudget) Finish(kLinkOk);
}

void CSerialExchange::DropTrailingBytes() {
    // What follows the carriage return is no part of this answer. A line feed is a line end
    // of two bytes; anything else is noise, and more of it may be on its way: the next command
    // then waits for the line to fall quiet first, as after an answer that did not end.
    std::string trailing;
    bool lineEnd = false;
    size_t n = link_.ReadQueued(trailing, CUPS_SerialConnection::kMaxResponseBytes, lineEnd);
    if (n == 0) return;
    VARNEL_LOG("Serial: %zu stale bytes after the answer's line end: %s\n", n,
               VisibleText(trailing).c_str());
    if (trailing != "\n") link_.Unsettled(kLinkOk);
}

void CSerialExchange::Finish(LinkResult result) {
    stage_ = Stage::kDone;
    result_ = result;
    if (result == kLinkLost) link_.Lost();
    if (result == kLinkTimeout) link_.Unsettled(kLinkTimeout);
    if (result != kLinkOk) return;
    if (answerEnded_) DropTrailingBytes();
    // The answer is text up to its first zero byte, like the buffer it would be read into.
    answer_.resize(std::strlen(answer_.c_str()));
}

}  // namespace varnel
