#include "link/serial_port_search.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/clock.h"
#include "base/text.h"

namespace varnel {

namespace {

using Link = CUPS_SerialConnection;

}  // namespace

CSerialPortSearch::CSerialPortSearch(CUPS_SerialConnection& link) : link_(link) {}

LinkResult CSerialPortSearch::Run(const std::vector<std::string>& paths) {
    link_.Close();  // a link searched again lets go of its port first
    link_.probes_.clear();
    candidates_.clear();
    candidates_.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) candidates_[i].probe.path = paths[i];
    if (EncodeCommand("Q1", Link::kCommandBufferBytes, wire_) != kLinkOk) return kLinkNoUps;

    // Opening a port can wake a device up: every port gets its settling pause before the probe.
    // One pause, counted from the last open, serves them all and puts them on one poll grid.
    StartWaiting();
    uint32_t probeAt = Tick().GetTickCount() + Link::kPauseAfterOpenMs;
    for (auto& c : candidates_)
        if (InProgress(c)) c.exchange = std::make_unique<CSerialExchange>(*c.link, wire_, probeAt);

    for (;;) {
        size_t chosen = Decide();
        if (chosen != kUndecided) return Conclude(chosen);
        StartWaiting();
        // Wait until the earliest port is due or an answer arrives, then serve every port.
        std::vector<CSerialExchange*> active;
        for (auto& c : candidates_)
            if (InProgress(c)) active.push_back(c.exchange.get());
        // An undecided search always has a port in progress; should none be, nothing can change.
        if (active.empty()) return Conclude(candidates_.size());
        CSerialExchange::Await(active);
        for (auto& c : candidates_) {
            if (!InProgress(c)) continue;
            c.exchange->Step();
            if (c.exchange->Finished()) Finish(c);
        }
    }
}

bool CSerialPortSearch::InProgress(const Candidate& c) { return c.stage == Stage::kProbing; }

void CSerialPortSearch::Open(Candidate& c, uint32_t probeAt) {
    c.link = std::make_unique<CUPS_SerialConnection>(link_.port_->Another());
    // A port that cannot be opened costs nothing: no pause, no probe.
    if (!c.link->OpenPort(c.probe.path, Link::kProbeBaud, Link::kPortTimeoutMs, c.probe)) {
        c.stage = Stage::kDone;
        return;
    }
    c.stage = Stage::kProbing;
    c.exchange = std::make_unique<CSerialExchange>(*c.link, wire_, probeAt);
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
        if (earlierDone) Open(c, Tick().GetTickCount() + Link::kPauseAfterOpenMs);
    }
}

void CSerialPortSearch::Finish(Candidate& c) {
    c.stage = Stage::kDone;
    c.probe.result = c.exchange->Result();
    size_t length =
        c.probe.result == kLinkOk ? CodePointCount(Cp932ToUtf8(c.exchange->Answer())) : 0;
    if (c.probe.result == kLinkOk && length == Link::kProbeAnswerLength) {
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
    link_.unsettled_ = found.link->unsettled_;
    link_.unsettledSince_ = found.link->unsettledSince_;
    link_.portName = found.probe.path;
    return kLinkOk;
}

}  // namespace varnel
