#include "tools/varnelctl/history.h"

#include <chrono>
#include <ctime>
#include <regex>
#include <sstream>

#include "base/text.h"
#include "tools/varnelctl/json.h"

namespace varnel::ctl {
namespace {

constexpr uint64_t kSecond = 1000000;

uint64_t UnitSeconds(const std::string& unit) {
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
    t.tm_isdst = -1;
    std::tm asked = t;
    const std::time_t time = std::mktime(&t);
    // mktime moves an impossible date (the 31st of April) on: such a date is refused.
    if (time == static_cast<std::time_t>(-1) || t.tm_mday != asked.tm_mday ||
        t.tm_mon != asked.tm_mon || time < 0)
        return std::nullopt;
    return static_cast<uint64_t>(time) * kSecond;
}

std::optional<uint64_t> StartOfDay(uint64_t usec) {
    const std::time_t time = static_cast<std::time_t>(usec / kSecond);
    std::tm t{};
    localtime_r(&time, &t);
    return LocalUsec(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, 0, 0, 0);
}

}  // namespace

std::optional<uint64_t> ParseSinceTime(const std::string& text, uint64_t nowUsec) {
    std::smatch m;
    static const std::regex date(R"((\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?)");
    if (std::regex_match(text, m, date)) {
        auto field = [&](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
        if (field(4) > 23 || field(5) > 59 || field(6) > 60) return std::nullopt;
        return LocalUsec(field(1), field(2), field(3), field(4), field(5), field(6));
    }
    if (text == "today") return StartOfDay(nowUsec);
    if (text == "yesterday") {
        if (nowUsec < 86400 * kSecond) return std::nullopt;
        // Midnight of the day before today's midnight, whatever length the day had.
        auto today = StartOfDay(nowUsec);
        return today ? StartOfDay(*today - 12 * 3600 * kSecond) : std::nullopt;
    }
    static const std::regex relative(R"(-(\d{1,9}) ?([a-z]+)|(\d{1,9}) ?([a-z]+) ago)");
    if (std::regex_match(text, m, relative)) {
        const bool minus = m[1].matched;
        const uint64_t count = std::stoull(minus ? m[1].str() : m[3].str());
        const uint64_t unit = UnitSeconds(minus ? m[2].str() : m[4].str());
        if (!unit) return std::nullopt;
        const uint64_t back = count * unit * kSecond;
        return back > nowUsec ? 0 : nowUsec - back;
    }
    return std::nullopt;
}

uint64_t NowUsec() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count());
}

namespace {

std::string TimeText(uint64_t usec, bool utc, const char* format) {
    const std::time_t time = static_cast<std::time_t>(usec / kSecond);
    std::tm t{};
    if (utc)
        gmtime_r(&time, &t);
    else
        localtime_r(&time, &t);
    char text[32];
    std::strftime(text, sizeof text, format, &t);
    return text;
}

}  // namespace

std::string LocalTimeText(uint64_t usec) { return TimeText(usec, false, "%Y-%m-%d %H:%M:%S"); }

std::string UtcTimeText(uint64_t usec) {
    return TimeText(usec, true, "%Y-%m-%dT%H:%M:%S") +
           StringPrintf(".%06lluZ", static_cast<unsigned long long>(usec % kSecond));
}

std::string HistoryTable(const std::vector<JournalChange>& changes) {
    const std::vector<std::string> header = {"TIME", "KEY",   "BEFORE", "VALUE",  "RESULT",
                                             "PORT", "MODEL", "USER",   "PROGRAM"};
    std::vector<std::vector<std::string>> rows = {header};
    for (const auto& c : changes) {
        const ChangeRecord& r = c.record;
        // Text from the UPS and the operator: its control characters are written visibly.
        rows.push_back({LocalTimeText(c.realtimeUsec), VisibleText(r.key),
                        r.before ? VisibleText(*r.before) : "-", VisibleText(r.value),
                        ChangeResultWord(r.result), VisibleText(r.port), VisibleText(r.model),
                        VisibleText(r.user), VisibleText(r.program)});
    }
    std::vector<size_t> widths(header.size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], CodePointCount(row[i]));
    std::ostringstream out;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            line += row[i];
            if (i + 1 < row.size())
                line += std::string(widths[i] - CodePointCount(row[i]) + 2, ' ');
        }
        out << line << "\n";
    }
    return out.str();
}

std::string HistoryJson(const std::vector<JournalChange>& changes) {
    std::ostringstream out;
    out << "{\"changes\": [";
    for (size_t i = 0; i < changes.size(); ++i) {
        const ChangeRecord& r = changes[i].record;
        out << (i ? ",\n  " : "\n  ")
            << "{\"time\": " << JsonString(UtcTimeText(changes[i].realtimeUsec))
            << ", \"key\": " << JsonString(r.key) << ", \"label\": " << JsonString(r.label)
            << ", \"before\": " << (r.before ? JsonString(*r.before) : std::string("null"))
            << ", \"before_known\": " << JsonBool(r.before.has_value())
            << ", \"value\": " << JsonString(r.value)
            << ", \"result\": " << JsonString(ChangeResultWord(r.result))
            << ", \"port\": " << JsonString(r.port) << ", \"model\": " << JsonString(r.model)
            << ", \"firmware\": " << JsonString(r.firmware)
            << ", \"program\": " << JsonString(r.program) << ", \"user\": " << JsonString(r.user)
            << ", \"message\": " << JsonString(changes[i].message) << "}";
    }
    out << (changes.empty() ? "]}\n" : "\n]}\n");
    return out.str();
}

}  // namespace varnel::ctl
