#pragma once
// The system journal (systemd-journald) as the change journal: each record is one structured
// entry with our message id, sent as a datagram, and read back through the journal files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/change_journal.h"

namespace varnel {

// The MESSAGE_ID of every change entry (the catalog entry packaging/journal/varnel.catalog
// explains it for `journalctl -x`).
inline constexpr const char* kChangeMessageId = "7ac26baa98e94bafba9385bf81ecf399";

class SystemJournal : public ChangeJournal {
public:
    // One datagram to journald, in its native protocol. Returns why the entry could not be
    // sent (no journald listening, no socket), or "". Before it returns, it waits (at most a
    // second) until journald has taken the datagram: journald learns the sender's program
    // (_EXE, _COMM) from the running process, which must not have ended by then.
    std::string Record(const ChangeRecord& record) override;
};

// The datagram of the journal's native protocol for these "NAME=value" fields: a value holding
// a line break is sent with its length, every other field as one line.
std::string NativeJournalDatagram(const std::vector<std::string>& fields);

// What journald itself says about the sender of an entry (its trusted fields, which no sender
// can set). Each is missing when journald could not tell: a sender that ended before journald
// read its datagram has no _EXE or _COMM.
struct JournalSender {
    std::optional<uint32_t> uid;   // _UID
    std::optional<uint32_t> pid;   // _PID
    std::optional<std::string> comm, exe;  // _COMM, _EXE
};

// A change entry read back from the journal.
struct JournalChange {
    uint64_t realtimeUsec = 0;  // when journald received it, microseconds since the epoch (UTC)
    ChangeRecord record;        // as the sender stated it
    std::string message;
    JournalSender sender;
};

struct ChangeQuery {
    std::optional<uint64_t> sinceUsec;  // entries recorded at or after this time
    std::string key;                    // only this setting ("" for all)
    std::vector<std::string> ports;     // only these ports (none: all)
};

// Reads the change entries of the local journal files that match, oldest first. Returns ""
// or why the journal could not be read.
std::string ReadChanges(const ChangeQuery& query, std::vector<JournalChange>& changes);

}  // namespace varnel
