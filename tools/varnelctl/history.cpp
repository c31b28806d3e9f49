/*
 * Turns `--since` text into microseconds since the epoch, formats recorded times, judges each
 * journal change by the sender fields journald attached, and renders a list of changes as an
 * aligned text table or as JSON. `HistoryTable` and `HistoryJson` each call `EntryDoubts` once per
 * change, using the program list that `OurPrograms` resolves. `ParseSinceTime` builds local times
 * through `LocalUsec` and `StartOfDay`, both of which rely on `mktime` and `localtime_r`. Outside
 * the date parsing, all times stay as microseconds, and only `TimeText` turns them into calendar
 * text.
 */
#include "tools/varnelctl/history.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>
#include <type_traits>

#include "base/accounts.h"
#include "base/text.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {
namespace {

// Microseconds per second; every time value here is a count of microseconds and is divided or
// multiplied by this.
constexpr uint64_t kSecond = 1000000;

// Seconds in a unit name, where the whole name must match one pattern; 0 means the unit is
// unknown, and the caller refuses the text. Example: "mins" matches the second pattern and gives
// 60, while "hr" matches none and gives 0. "m" is minutes.
uint64_t UnitSeconds(const std::string& unit) {
    // Static, so the patterns are compiled once and not on every call.
    static const std::pair<std::regex, uint64_t> units[] = {
        {std::regex("s|sec|secs|seconds?"), 1}, {std::regex("m|min|mins|minutes?"), 60},
        {std::regex("h|hours?"), 3600},         {std::regex("d|days?"), 86400},
        {std::regex("w|weeks?"), 7 * 86400},
    };
    for (const auto& [pattern, seconds] : units)
        if (std::regex_match(unit, pattern)) return seconds;
    return 0;
}

// Local midnight (or the given time of day) of a date, as microseconds since the epoch.
std::optional<uint64_t> LocalUsec(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime decide whether daylight saving time applies on that local date.
    t.tm_isdst = -1;
    // mktime normalises `t` in place, so a copy of the request is kept for the comparison below.
    // Example: April 31 comes back as May 1, the month differs, and the date is refused.
    std::tm asked = t;
    const std::time_t time = std::mktime(&t);
    // mktime moves an impossible date (the 31st of April) on: such a date is refused.
    if (time == static_cast<std::time_t>(-1) || t.tm_mday != asked.tm_mday ||
        t.tm_mon != asked.tm_mon || time < 0)
        return std::nullopt;
    // Times before the epoch were refused above, so the cast to unsigned cannot wrap.
    return static_cast<uint64_t>(time) * kSecond;
}

// The local calendar date of a time, at local midnight; the fraction of a second is dropped before
// the conversion.
std::optional<uint64_t> StartOfDay(uint64_t usec) {
    const std::time_t time = static_cast<std::time_t>(usec / kSecond);
    std::tm t{};
    localtime_r(&time, &t);
    return LocalUsec(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0, 0, 0);
}

}  // namespace

// Tries an absolute date first, then the words "today" and "yesterday", then a relative offset;
// text of any other form gives nullopt.
std::optional<uint64_t> ParseSinceTime(const std::string& text, uint64_t nowUsec) {
    std::smatch m;
    // The groups for time of day are optional, and seconds can appear only after hours and
    // minutes.
    static const std::regex date(R"((\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?)");
    if (std::regex_match(text, m, date)) {
        // A group that did not match counts as 0, so "2025-03-04" means local midnight. Each group
        // has a fixed number of digits, so stoi cannot overflow.
        auto field = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
        // Bounds are checked here because mktime carries an excess into the next unit. "10:60"
        // becomes 11:00 on the same day, which the date comparison in LocalUsec would not notice.
        // Month and day are left to LocalUsec.
        if (field(4) > 23 || field(5) > 59 || field(6) > 60) return std::nullopt;
        return LocalUsec(field(1), field(2), field(3), field(4), field(5), field(6));
    }
    if (text == "today") return StartOfDay(nowUsec);
    if (text == "yesterday") {
        // Within the first day after the epoch there is no earlier midnight to return.
        if (nowUsec < 86400 * kSecond) return std::nullopt;
        // Midnight of the day before today's midnight, whatever length the day had.
        auto today = StartOfDay(nowUsec);
        // Twelve hours before today's midnight always falls inside the previous day, whether that
        // day had 23, 24 or 25 hours, and StartOfDay then snaps it to that day's midnight.
        return today ? StartOfDay(*today - 12 * 3600 * kSecond) : std::nullopt;
    }
    // Accepts "-3h", "-3 h" and "3 hours ago". At most nine digits keeps stoull in range, and unit
    // letters must be lower case.
    static const std::regex relative(R"(-(\d{1,9}) ?([a-z]+)|(\d{1,9}) ?([a-z]+) ago)");
    if (std::regex_match(text, m, relative)) {
        const bool minus = m[1].matched;
        const uint64_t count = std::stoull(minus ? m[1].str() : m[3].str());
        const uint64_t unit = UnitSeconds(minus ? m[2].str() : m[4].str());
        if (!unit) return std::nullopt;
        // Example: "2 h ago" gives 2 × 3600 × 1000000 = 7.2e9 µs to subtract. An offset reaching
        // past the epoch yields 0.
        const uint64_t back = count * unit * kSecond;
        return back > nowUsec ? 0 : nowUsec - back;
    }
    return std::nullopt;
}

// Wall-clock time, so it moves if the system clock is set.
uint64_t NowUsec() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

namespace {

// The time in local time ("2026-12-01 14:03:09") or UTC ("2026-12-01T13:03:09"); the formats
// are literals, so the compiler checks them.
std::string TimeText(uint64_t usec, bool utc) {
    // Whole seconds only; UtcTimeText appends the fraction.
    const std::time_t time = static_cast<std::time_t>(usec / kSecond);
    std::tm t{};
    // Large enough for the 19 characters either format produces, plus the terminator.
    char text[32];
    if (utc) {
        gmtime_r(&time, &t);
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &t);
    } else {
        localtime_r(&time, &t);
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
    }
    return text;
}

}  // namespace

std::string LocalTimeText(uint64_t usec) { return TimeText(usec, false); }

std::string UtcTimeText(uint64_t usec) {
    // Example: usec 1500000 leaves 500000, giving "1970-01-01T00:00:01.500000Z".
    return TimeText(usec, true) +
           StringPrintf(".%06lluZ", static_cast<unsigned long long>(usec % kSecond));
}

// Collects doubt labels in a fixed order; an empty result means none applied. Each check uses the
// fields it needs, so one missing field does not stop the others.
std::vector<std::string> EntryDoubts(const JournalChange& change,
                                     const std::vector<std::string>& ourPrograms) {
    const JournalSender& sender = change.sender;
    const ChangeRecord& r = change.record;
    std::vector<std::string> doubts;
    if (!sender.exe || !sender.uid) doubts.push_back("sender_unknown");
    // An exact string comparison against the real paths from OurPrograms; an _EXE that reaches the
    // same file by another path does not match.
    if (sender.exe &&
        std::find(ourPrograms.begin(), ourPrograms.end(), *sender.exe) == ourPrograms.end())
        doubts.push_back("not_varnel");
    if (sender.uid) {
        bool fits;
        // A `through` entry names a user other than the sender, so only root as the sender fits.
        if (!r.through.empty())
            fits = *sender.uid == 0;  // only root believes sudo's or pkexec's word
        else if (r.uid)
            fits = *r.uid == *sender.uid;
        else  // an entry without the id: its name must be the sender's (root may name anyone)
            fits = *sender.uid == 0 || r.user == UserNameOf(*sender.uid);
        if (!fits) doubts.push_back("user_mismatch");
    }
    return doubts;
}

// Looks for the varnel and varnelctl programs beside this executable and in the install folder,
// keeping each real path once.
std::vector<std::string> OurPrograms() {
    std::vector<std::string> folders;
    char self[PATH_MAX];
    // readlink does not add a terminator, so the returned length builds the string; on failure
    // (-1) only the install folder is searched.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        const std::string path(self, static_cast<size_t>(length));
        // The folder is everything before the last slash.
        folders.push_back(path.substr(0, path.rfind('/')));
    }
    folders.push_back(VARNEL_INSTALL_BINDIR);
    std::vector<std::string> programs;
    for (const std::string& folder : folders) {
        for (const char* name : {"varnel", "varnelctl"}) {
            // realpath resolves symbolic links and allocates the result, which std::free releases;
            // a name that does not exist is skipped.
            char* real = realpath((folder + "/" + name).c_str(), nullptr);
            if (!real) continue;
            // Duplicates are removed after resolution, so one file reached from both folders is
            // listed once.
            if (std::find(programs.begin(), programs.end(), real) == programs.end())
                programs.push_back(real);
            std::free(real);
        }
    }
    return programs;
}

namespace {

// "comm[pid] uid N", with "?" for any part journald did not give. Example: "varnelctl[412] uid 0".
std::string SenderText(const JournalSender& s) {
    std::string text = s.comm ? VisibleText(*s.comm) : "?";
    text += "[" + (s.pid ? std::to_string(*s.pid) : std::string("?")) + "]";
    text += " uid " + (s.uid ? std::to_string(*s.uid) : std::string("?"));
    return text;
}

// "ok" when there is no doubt; otherwise the labels joined by commas, in upper case and with
// dashes. Example: {"not_varnel", "user_mismatch"} gives "NOT-VARNEL,USER-MISMATCH".
std::string CheckText(const std::vector<std::string>& doubts) {
    if (doubts.empty()) return "ok";
    std::string text;
    for (const std::string& d : doubts) {
        if (!text.empty()) text += ",";
        text += ReplaceAll(d, "_", "-");
    }
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Builds all rows first, header included, so that each column's width covers its widest cell.
std::string HistoryTable(const std::vector<JournalChange>& changes,
                         const std::vector<std::string>& ourPrograms) {
    const std::vector<std::string> header = {"TIME",  "KEY",  "BEFORE",  "VALUE",
                                             "RESULT", "PORT", "MODEL",   "USER",
                                             "PROGRAM", "SENDER", "CHECK"};
    std::vector<std::vector<std::string>> rows = {header};
    for (const auto& c : changes) {
        const ChangeRecord& r = c.record;
        // Text from the UPS and the operator: its control characters are written visibly.
        rows.push_back({LocalTimeText(c.realtimeUsec), VisibleText(r.key),
                        r.before ? VisibleText(*r.before) : "-", VisibleText(r.value),
                        ChangeResultWord(r.result), VisibleText(r.port), VisibleText(r.model),
                        VisibleText(UserText(r.user, r.uid, r.through)), VisibleText(r.program),
                        SenderText(c.sender), CheckText(EntryDoubts(c, ourPrograms))});
    }
    // Widths count code points, not bytes, so multibyte UTF-8 text does not throw the columns out
    // of line.
    std::vector<size_t> widths(header.size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], CodePointCount(row[i]));
    std::ostringstream out;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            // Each cell except the last is padded to its column width plus two spaces. Example:
            // width 5 and cell "abc" give 5 - 3 + 2 = 4 spaces.
            if (i + 1 < row.size())
                line += std::string(widths[i] - CodePointCount(row[i]) + 2, ' ');
        }
        out << line << "\n";
    }
    return out.str();
}

// Emits one object per change, each written on one line, with `verified` and `doubts` taken from
// the same EntryDoubts result.
std::string HistoryJson(const std::vector<JournalChange>& changes,
                        const std::vector<std::string>& ourPrograms) {
    std::ostringstream out;
    out << "{\"changes\": [";
    for (size_t i = 0; i < changes.size(); ++i) {
        const ChangeRecord& r = changes[i].record;
        const JournalSender& s = changes[i].sender;
        Json doubts = Json::Array();
        for (const auto& doubt : EntryDoubts(changes[i], ourPrograms)) doubts.Push(doubt);
        const bool verified = doubts.Elements().empty();
        Json entry = Json::Object()
                         .Add("time", UtcTimeText(changes[i].realtimeUsec))
                         .Add("key", r.key)
                         .Add("label", r.label)
                         .Add("before", Json::ValueOrNull(r.before))
                         .Add("before_known", r.before.has_value())
                         .Add("value", r.value)
                         .Add("result", ChangeResultWord(r.result))
                         .Add("port", r.port)
                         .Add("model", r.model)
                         .Add("firmware", r.firmware)
                         .Add("program", r.program)
                         .Add("user", r.user)
                         .Add("uid", Json::ValueOrNull(r.uid))
                         .Add("through", r.through)
                         .Add("message", changes[i].message)
                         .Add("sender", Json::Object()
                                            .Add("uid", Json::ValueOrNull(s.uid))
                                            .Add("pid", Json::ValueOrNull(s.pid))
                                            .Add("comm", Json::ValueOrNull(s.comm))
                                            .Add("exe", Json::ValueOrNull(s.exe)))
                         .Add("verified", verified)
                         .Add("doubts", std::move(doubts));
        // The frame keeps the layout history has always printed: an entry a line.
        out << (i ? ",\n  " : "\n  ") << entry.Dump(true);
    }
    // An empty list gives `{"changes": []}`; otherwise the closing bracket gets a line of its own.
    out << (changes.empty() ? "]}\n" : "\n]}\n");
    return out.str();
}

}  // namespace varnel::ctl
