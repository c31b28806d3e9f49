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

// The changes as the text table (a header line, one line per change, oldest first) and as the
// JSON object {"changes": [...]}.
std::string HistoryTable(const std::vector<JournalChange>& changes);
std::string HistoryJson(const std::vector<JournalChange>& changes);

}  // namespace varnel::ctl
