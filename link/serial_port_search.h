#pragma once
// The serial link's search for the UPS: every port is asked for its "Q1" status at the same
// time, each by the same rules and waits as a search that tries one port after another, so that
// a machine with many serial ports waits for one port's probe instead of the sum of all.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/serial_connection.h"

namespace varnel {

class CSerialPortSearch {
public:
    // Searches for `link`: its ports are made of the same kind as the link's own.
    explicit CSerialPortSearch(CUPS_SerialConnection& link);

    // Opens every port of `paths`, pauses once, sends "Q1" to all and polls them together. The
    // first port in the order of `paths` whose answer has exactly 46 characters is chosen as
    // soon as every port before it has finished; it is handed to the link open, with its path
    // as the port name, and every other port is closed. The link's probe list holds what the
    // one-by-one search would hold: the ports up to the chosen one, or all of them. 0, or 901
    // when no port answered.
    LinkResult Run(const std::vector<std::string>& paths);

private:
    enum class Stage {
        kWaiting,  // the same path stands earlier in the list and is still being probed
        kProbing,  // opened: the pause, then the "Q1" exchange
        kDone,
    };
    // One port of the search, with a link of its own so that it opens, exchanges and closes
    // exactly as the link does.
    struct Candidate {
        PortProbe probe;
        std::unique_ptr<CUPS_SerialConnection> link;
        std::unique_ptr<CSerialExchange> exchange;
        Stage stage = Stage::kWaiting;
    };

    static bool InProgress(const Candidate& c);
    void Open(Candidate& c, uint32_t probeAt);
    void Finish(Candidate& c);
    // Opens every waiting port that no earlier probe of the same path holds up. A path given
    // twice is probed twice, one probe after the other, as the one-by-one search would:
    // opening it again while it is open would only find it busy.
    void StartWaiting();
    // The index of the chosen port once known: candidates_.size() when no port answered,
    // kUndecided while a port before the first that answered is still being probed.
    size_t Decide() const;
    static bool Qualifies(const Candidate& c);
    LinkResult Conclude(size_t chosen);

    static constexpr size_t kUndecided = SIZE_MAX;

    CUPS_SerialConnection& link_;
    std::string wire_;  // the encoded "Q1" line
    std::vector<Candidate> candidates_;
};

}  // namespace varnel
