#pragma once
// The serial link: finds the UPS by asking every serial port for its "Q1" status at 2400 baud
// and exchanges one command line at a time, reading the answer as it arrives up to its carriage
// return.

#include <memory>
#include <string>
#include <vector>

#include "link/connection.h"
#include "link/serial_port.h"

namespace varnel {

// Why a port did or did not turn out to be the UPS during Connect.
enum class ProbeOutcome {
    kFound,             // answered "Q1" with 46 characters
    kPermissionDenied,  // the device exists but this user may not open it
    kBusy,              // another program holds the port (flock or its lock file)
    kCannotOpen,        // missing device or another open failure
    kNotConfigurable,   // opened, but the line could not be set up (not a serial port)
    kNoAnswer,          // nothing, or nothing complete, came back
    kWrongAnswer,       // an answer of the wrong length
};

struct PortProbe {
    std::string path;
    ProbeOutcome outcome = ProbeOutcome::kCannotOpen;
    int error = 0;            // errno of a failed open or set-up
    LinkResult result = 0;    // result of the "Q1" exchange
    size_t answerLength = 0;  // characters of a wrong answer
    DeviceHolder holder;      // who holds a busy port, where the system tells
};

// One line per probe for the user, e.g. "/dev/ttyS0: busy - held by minicom (process 812)".
// A denied port is described from its owner, group and mode.
std::string DescribeProbe(const PortProbe& probe);

class CUPS_SerialConnection : public IUPSConnection {
public:
    // The port is the device seam; null means the termios implementation.
    explicit CUPS_SerialConnection(std::unique_ptr<SerialPort> port = nullptr);
    ~CUPS_SerialConnection() override;

    // Probes PortsToProbe() (all at once, see CSerialPortSearch) and keeps the first port in
    // that order that answers "Q1" with exactly 46 characters open; its device path becomes the
    // port name. 0, or 901 with Probes() saying what happened at each port.
    LinkResult Connect() override;
    void Close() override;
    // 0 with the answer (up to its carriage return, which is dropped), 901 when the line would
    // not fall silent before sending, 1000 when no complete answer came in time or the write
    // failed, or the refusal of EncodeCommand for a command that cannot be sent (nothing is
    // sent).
    LinkResult SendCommand(const std::string& command, std::string& response) override;

    // Opens and sets up one port (2400 8N1 raw, no flow control, DTR and RTS dropped). False
    // with the reason in `probe`.
    bool OpenPort(const std::string& path, unsigned long baud, unsigned timeoutMs,
                  PortProbe& probe);

    const std::vector<PortProbe>& Probes() const { return probes_; }

    static constexpr unsigned long kProbeBaud = 2400;
    static constexpr unsigned kPortTimeoutMs = 3000;
    static constexpr unsigned kPauseAfterOpenMs = 300;
    static constexpr size_t kProbeAnswerLength = 46;
    static constexpr size_t kCommandBufferBytes = 33;
    static constexpr size_t kMaxResponseBytes = 64;
    static constexpr unsigned kDrainPauseMs = 300;
    static constexpr int kMaxDrainReads = 5;
    static constexpr unsigned kPollPauseMs = 50;
    static constexpr int kPollBudget = 50;
    static constexpr int kEmptyPollsThatEnd = 3;
    // After an exchange without a complete answer: how long the line must stay quiet before the
    // next command, and the longest wait for that.
    static constexpr uint32_t kQuietAfterFailureMs = 1000;
    static constexpr uint32_t kMaxQuietWaitMs = 3000;

private:
    // The search opens a link of this kind per port and hands the chosen port to this one.
    friend class CSerialPortSearch;
    friend class CSerialExchange;

    // Moves queued bytes (carriage returns dropped) into `buffer` until `limit` bytes were
    // stored or nothing more is queued; returns the number stored. `lineEnd` tells whether the
    // last byte read was a carriage return (unchanged when nothing was read). A port that can no
    // longer tell what is queued has gone away (a USB adapter unplugged, the far end of a
    // pseudo-terminal closed): that marks the link lost.
    size_t ReadQueued(std::string& buffer, size_t limit, bool& lineEnd);
    // Reads the next queued byte; false when none is queued (or the port has gone away, which
    // marks the link lost).
    bool NextQueuedByte(unsigned char& byte);
    // Moves the queued bytes of an answer into `answer` until `limit` bytes were stored,
    // nothing more is queued, or the carriage return that ends it was read (`ended` is then
    // set; what follows stays queued). Carriage returns and line feeds before the answer's
    // first byte are the end of an earlier line and are dropped. Marks the link lost like
    // ReadQueued.
    size_t ReadAnswer(std::string& answer, size_t limit, bool& ended);
    // Ends an exchange that got no complete answer: the rest of the answer may still come.
    LinkResult Unsettled(LinkResult result);
    // Waits until the line has been quiet for kQuietAfterFailureMs, reading away what comes.
    LinkResult AwaitQuietLine();
    // Closes the port of a link that has gone away; every later command gets kLinkLost.
    LinkResult Lost();

    std::unique_ptr<SerialPort> port_;
    std::vector<PortProbe> probes_;
    bool lost_ = false;            // the port went away during an exchange
    bool unsettled_ = false;       // the last exchange ended without a complete answer
    uint32_t unsettledSince_ = 0;  // tick at which it ended
};

// One command's exchange on a serial link: read away what is still queued, write the command,
// collect the answer. It is cut into steps where it waits, so that a link runs one exchange
// to its end and the port search runs one per port side by side, by the same rules and waits.
//
// The answer is complete as soon as its carriage return has arrived; until then it is read
// whenever bytes arrive. Polls on a grid from the write (write + n x 50 ms) keep the time
// budget and end an answer that never brings its carriage return: the third poll that finds
// nothing new ends an answer that filled the buffer, and when the budget runs out, what came is
// the answer. A process held up past a poll's time starts the grid again from then.
class CSerialExchange {
public:
    // The first step (the first look at what is queued) is due at `startAt`.
    CSerialExchange(CUPS_SerialConnection& link, std::string wire, uint32_t startAt);

    // Waits until one of `exchanges` is due, or until bytes arrive for one that awaits its
    // answer.
    static void Await(const std::vector<CSerialExchange*>& exchanges);
    // Runs the step that is due, and reads what has arrived of the answer.
    void Step();
    bool Finished() const { return stage_ == Stage::kDone; }
    // Once finished: 0 with the answer (text up to its first zero byte); 901 when the line
    // would not fall silent before the write; 902 when the port went away (the link is then
    // lost); 1000 when the write failed or no complete answer came in time (the link is then
    // unsettled).
    LinkResult Result() const { return result_; }
    const std::string& Answer() const { return answer_; }

private:
    enum class Stage { kDraining, kCollecting, kDone };
    // Whether the time for the next step has come.
    bool Due() const;
    // True while the answer is awaited and has room: arriving bytes wake the exchange.
    bool AwaitsBytes() const;
    void Poll();
    void Finish(LinkResult result);
    // Reads away what already follows the answer's carriage return.
    void DropTrailingBytes();

    CUPS_SerialConnection& link_;
    std::string wire_;
    Stage stage_ = Stage::kDraining;
    uint32_t wakeAt_;
    int budgetUsed_ = 0;  // drain reads, then polls
    int emptyPolls_ = 0;
    bool answerEnded_ = false;
    bool arrivedSincePoll_ = false;  // answer bytes came since the last poll on the grid
    std::string answer_;
    LinkResult result_ = kLinkTimeout;
};

}  // namespace varnel
