#include "link/serial_port_search.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/clock.h"
#include "base/text.h"

namespace varnel {

namespace {

using Link = CUPS_SerialConnection;

bool Due(uint32_t wakeAt) { return static_cast<int32_t>(wakeAt - Tick().GetTickCount()) <= 0; }

}  // namespace

CSerialPortSearch::CSerialPortSearch(CUPS_SerialConnection& link) : link_(link) {}

LinkResult CSerialPortSearch::Run(const std::vector<std::string>& paths) {
    link_.Close();  // a link searched again lets go of its port first
    link_.probes_.clear();
    candidates_.clear();
    candidates_.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) candidates_[i].probe.path = paths[i];
    if (EncodeCommand("Q1", Link::kCommandBufferBytes, wire_) != kLinkOk) return kLinkNoUps;

    StartWaiting();
    // Opening a port can wake a device up: every port gets its settling pause before the probe.
    // One pause, counted from the last open, serves them all and puts them on one poll grid.
    uint32_t probeAt = Tick().GetTickCount() + Link::kPauseAfterOpenMs;
    for (auto& c : candidates_)
        if (InProgress(c)) c.wakeAt = probeAt;

    for (;;) {
        size_t chosen = Decide();
        if (chosen != kUndecided) return Conclude(chosen);
        StartWaiting();
        // Sleep until the earliest port is due, then serve every port that is due.
        bool active = false;
        int32_t left = INT32_MAX;
        uint32_t now = Tick().GetTickCount();
        for (const auto& c : candidates_) {
            if (!InProgress(c)) continue;
            active = true;
            left = std::min(left, static_cast<int32_t>(c.wakeAt - now));
        }
        // An undecided search always has a port in progress; should none be, nothing can change.
        if (!active) return Conclude(candidates_.size());
        if (left > 0) TheSleeper().Sleep(static_cast<uint32_t>(left));
        for (auto& c : candidates_)
            if (InProgress(c) && Due(c.wakeAt)) Step(c);
    }
}

bool CSerialPortSearch::InProgress(const Candidate& c) {
    return c.stage == Stage::kDraining || c.stage == Stage::kCollecting;
}

void CSerialPortSearch::Open(Candidate& c) {
    c.link = std::make_unique<CUPS_SerialConnection>(link_.port_->Another());
    // A port that cannot be opened costs nothing: no pause, no probe.
    if (!c.link->OpenPort(c.probe.path, Link::kProbeBaud, Link::kPortTimeoutMs, c.probe)) {
        c.stage = Stage::kDone;
        return;
    }
    c.stage = Stage::kDraining;
    c.wakeAt = Tick().GetTickCount() + Link::kPauseAfterOpenMs;
}

void CSerialPortSearch::StartWaiting() {
    for (size_t i = 0; i < candidates_.size(); ++i) {
        Candidate& c = candidates_[i];
        if (c.stage != Stage::kWaiting) continue;
        bool earlierDone = true;
        for (size_t j = 0; j < i; ++j) {
            const Candidate& e = candidates_[j];
            if (e.probe.path != c.probe.path) continue;
            // An earlier probe of this path that found the UPS keeps it open: this one never
            // matters then, as the earlier one (or a port before it) is chosen.
            earlierDone = earlierDone && e.stage == Stage::kDone && !Qualifies(e);
        }
        if (earlierDone) Open(c);
    }
}

// The steps of the "Q1" exchange of one port, each run when the port is due: the same reads,
// pauses, budget and answer rules as CUPS_SerialConnection::SendCommand on a freshly opened
// port, cut where that sleeps so that many ports share one loop.
void CSerialPortSearch::Step(Candidate& c) {
    SerialPort& port = *c.link->port_;
    if (c.stage == Stage::kDraining) {
        // Bytes already queued are not the answer: read them away until the line stays quiet.
        std::string stale;
        bool lineEnd = false;
        if (c.link->ReadQueued(stale, Link::kMaxResponseBytes, lineEnd) > 0) {
            if (++c.budgetUsed > Link::kMaxDrainReads) return Finish(c, kLinkNoUps);
            c.wakeAt = Tick().GetTickCount() + Link::kDrainPauseMs;
            return;
        }
        if (c.link->lost_) return Finish(c, kLinkLost);
        if (!port.Write(wire_)) {
            int error = port.LastError();
            bool gone = error == EIO || error == ENXIO || error == ENODEV;
            return Finish(c, gone ? kLinkLost : kLinkTimeout);
        }
        c.stage = Stage::kCollecting;
        c.wakeAt = Tick().GetTickCount() + Link::kPollPauseMs;
        return;
    }
    // Polls keep to a grid from the write; a process held up past a poll's time starts the grid
    // again from now.
    c.wakeAt += Link::kPollPauseMs;
    if (Due(c.wakeAt)) c.wakeAt = Tick().GetTickCount() + Link::kPollPauseMs;
    size_t got =
        c.link->ReadQueued(c.answer, Link::kMaxResponseBytes - c.answer.size(), c.answerEnded);
    if (c.link->lost_) {
        // Unplugged: an answer that had reached its line end still counts (the link then
        // finds itself lost at its next command); anything less is a lost port.
        if (!c.answerEnded || c.answer.empty()) return Finish(c, kLinkLost);
        port.Close();
        return Finish(c, kLinkOk);
    }
    if (c.answer.empty() || got != 0) {
        if (++c.budgetUsed > Link::kPollBudget) Finish(c, kLinkTimeout);
        return;
    }
    // The third empty poll ends an answer that has reached its line end or filled the buffer;
    // one that pauses before its end waits on, using the budget, and is what came when the
    // budget runs out.
    bool complete = c.answerEnded || c.answer.size() >= Link::kMaxResponseBytes;
    if (++c.emptyPolls < Link::kEmptyPollsThatEnd) return;
    if (complete || ++c.budgetUsed > Link::kPollBudget) Finish(c, kLinkOk);
}

void CSerialPortSearch::Finish(Candidate& c, LinkResult result) {
    c.stage = Stage::kDone;
    c.probe.result = result;
    size_t length = 0;
    if (result == kLinkOk) {
        // The answer is text up to its first zero byte, like the buffer it would be read into.
        c.answer.resize(std::strlen(c.answer.c_str()));
        length = CodePointCount(Cp932ToUtf8(c.answer));
    }
    if (result == kLinkOk && length == Link::kProbeAnswerLength) {
        c.probe.outcome = ProbeOutcome::kFound;  // stays open until the search is decided
        return;
    }
    c.probe.outcome = length == 0 ? ProbeOutcome::kNoAnswer : ProbeOutcome::kWrongAnswer;
    c.probe.answerLength = length;
    c.link->Close();
}

bool CSerialPortSearch::Qualifies(const Candidate& c) {
    return c.stage == Stage::kDone && c.probe.outcome == ProbeOutcome::kFound;
}

size_t CSerialPortSearch::Decide() const {
    for (size_t i = 0; i < candidates_.size(); ++i) {
        if (candidates_[i].stage != Stage::kDone) return kUndecided;
        if (Qualifies(candidates_[i])) return i;
    }
    return candidates_.size();
}

LinkResult CSerialPortSearch::Conclude(size_t chosen) {
    for (size_t i = 0; i < candidates_.size(); ++i) {
        Candidate& c = candidates_[i];
        if (i != chosen && c.link) c.link->Close();
        if (i <= chosen) link_.probes_.push_back(c.probe);
    }
    if (chosen == candidates_.size()) return kLinkNoUps;
    Candidate& found = candidates_[chosen];
    // The chosen port's handle becomes the link's; the link's own closed one goes with the
    // candidate.
    std::swap(link_.port_, found.link->port_);
    link_.lost_ = found.link->lost_;
    link_.portName = found.probe.path;
    return kLinkOk;
}

}  // namespace varnel
