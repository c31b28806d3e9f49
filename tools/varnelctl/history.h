#pragma once
// varnelctl history: the changes recorded in the system journal, as a table or JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/system_journal.h"

namespace varnel::ctl {

// The time --since names, in microseconds since the epoch, or none when the text is not one
// of the forms accepted: "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD HH:MM", "YYYY-MM-DD" (local time),
// "today", "yesterday", "-N<unit>" and "N <unit> ago", where the unit is s, sec, second(s),
// m, min, minute(s), h, hour(s), d, day(s), w, week(s). `nowUsec` is the present.
std::optional<uint64_t> ParseSinceTime(const std::string& text, uint64_t nowUsec);

// The present, in microseconds since the epoch.
uint64_t NowUsec();

// A recorded time as local "YYYY-MM-DD HH:MM:SS" (the table) and as UTC ISO 8601 with
// microseconds (JSON).
std::string LocalTimeText(uint64_t usec);
std::string UtcTimeText(uint64_t usec);

// Anyone may send an entry with the change journal's message id and any fields of ours, so an
// entry is believed only as far as journald's own fields about its sender vouch for it. What
// speaks against an entry, in this order:
//   "sender_unknown"  journald did not learn the sender's program or user
//   "not_varnel"      the sender's program (_EXE) is not one of `ourPrograms`
//   "user_mismatch"   the user the entry names is not the one that sent it (_UID); a name
//                     behind sudo or pkexec fits only an entry sent by root
// None: the entry is what a Varnel program said about its own user.
std::vector<std::string> EntryDoubts(const JournalChange& change,
                                     const std::vector<std::string>& ourPrograms);

// The programs whose entries are believed: varnel and varnelctl beside this program and in the
// folder the package installs them to, as their real paths.
std::vector<std::string> OurPrograms();

// The changes as the text table (a header line, one line per change, oldest first) and as the
// JSON object {"changes": [...]}. Each line shows what journald says about the sender beside
// what the entry says, and marks a doubtful entry (EntryDoubts).
std::string HistoryTable(const std::vector<JournalChange>& changes,
                         const std::vector<std::string>& ourPrograms);
std::string HistoryJson(const std::vector<JournalChange>& changes,
                        const std::vector<std::string>& ourPrograms);

}  // namespace varnel::ctl
