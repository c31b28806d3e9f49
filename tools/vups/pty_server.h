#pragma once
// Serves a virtual UPS on a pseudo-terminal: command lines end with a carriage return, every
// answer is sent back with one. Faults and line pacing are applied here, on the way out.

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tools/vups/virtual_ups.h"

namespace varnel::vups {

struct ServeOptions {
    std::vector<std::string> silent;  // commands left unanswered
    std::vector<std::string> late;    // commands answered only after lateMs
    uint32_t lateMs = 3000;
    std::vector<std::string> garbage;   // commands answered with random bytes
    std::vector<std::string> lineFeed;  // answers to these end with a line feed after the CR
    // Random bytes follow the CR of these answers, as noise on the line would.
    std::vector<std::string> garbageAfter;
    std::vector<std::string> overlong;  // commands whose answer is stretched to overlongLength
    size_t overlongLength = 100;
    size_t splitSize = 0;                // > 0: answers go out in pieces of this many bytes
    uint32_t splitGapMs = 0;             // with this gap between pieces
    std::vector<std::string> splitOnly;  // when not empty, only these commands are split
    unsigned long baud = 0;              // > 0: bytes leave at the pace of an 8N1 line
    uint32_t delayMs = 0;                // time the UPS takes before it starts to answer
    std::string transcriptPath;          // one line per command: milliseconds, tab, command
    // Set: after this many commands have been answered the UPS is unplugged: the next command
    // is neither answered nor transcribed, the pseudo-terminal is closed (the client's port
    // goes away) and Serve returns.
    std::optional<size_t> unplugAfter;
    // Set: after this many commands have been answered, the answer to the next one is cut off
    // in its middle: its first half goes out, then the pseudo-terminal is closed (as a cable
    // pulled out while the UPS talks) and Serve returns.
    std::optional<size_t> unplugInAnswer;
};

class PtyServer {
public:
    PtyServer(VirtualUps& ups, ServeOptions options);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal (raw, so nothing is echoed or translated) and opens the
    // transcript. False with a message.
    bool Open(std::string& error);
    const std::string& SlavePath() const { return slavePath_; }
    // Serves until `stop` is set (looked at least every 200 ms, and at once on a signal), or
    // until the UPS is unplugged (ServeOptions::unplugAfter).
    void Serve(const volatile std::sig_atomic_t& stop);

private:
    struct Pending {
        int64_t dueUs;
        char byte;
    };
    void HandleCommand(const std::string& command, int64_t nowUs);
    void Enqueue(const std::string& bytes, int64_t startUs, bool split);
    void Flush(int64_t nowUs);
    bool Unplugging() const { return options_.unplugAfter && commands_ >= *options_.unplugAfter; }
    void Unplug();
    std::string Garbage(size_t length);

    VirtualUps& ups_;
    ServeOptions options_;
    int master_ = -1;
    int slaveHold_ = -1;
    std::string slavePath_;
    std::FILE* transcript_ = nullptr;
    std::deque<Pending> out_;
    size_t commands_ = 0;  // command lines received
    int64_t lastDueUs_ = 0;
    int64_t startUs_ = 0;
    uint32_t garbageSeed_ = 12345;
    std::string line_;
    bool unplugWhenSent_ = false;  // the cut-off answer is queued: unplug once it is out
    int64_t unplugAtUs_ = 0;
};

}  // namespace varnel::vups
