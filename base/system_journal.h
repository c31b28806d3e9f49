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
    // One datagram to journald; nothing is opened or waited for. Returns why the entry could
    // not be sent (no journald listening, no socket), or "".
    std::string Record(const ChangeRecord& record) override;
};

// A change entry read back from the journal.
struct JournalChange {
    uint64_t realtimeUsec = 0;  // when it was recorded, microseconds since the epoch (UTC)
    ChangeRecord record;
    std::string message;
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
