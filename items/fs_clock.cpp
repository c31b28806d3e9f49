/*
 * Reads the UPS's clock and turns its answer into a status text by comparing it with this PC's
 * local time, and builds the text that sets the UPS clock. Both times become milliseconds since
 * 1970 through the same day count, so only their difference matters.
 */
#include "items/fs_clock.h"

#include "base/clock.h"
#include "base/text.h"
#include "model/ups_model.h"
#include "resources/strings/string_ids.h"
#include "resources/strings/strings.h"

namespace varnel {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts years from March, so the leap day falls at the end of a year. For example, for
    // 2000-03-01 the era is 5, yoe and doy are 0, and the result is 5*146097-719468 = 11017.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsValidDateTime(int y, int mo, int d, int h, int mi, int s) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    int days = kDays[mo - 1] + (mo == 2 && IsLeap(y) ? 1 : 0);
    return d <= days;
}

// A field past the end of the answer reads as 0. A short answer therefore gets month or day 0 and
// fails IsValidDateTime.
int Field(const std::string& text, size_t pos) {
    return pos < text.size() ? static_cast<int>(ReadInteger(text.substr(pos, 2))) : 0;
}

}  // namespace

std::string ClockStatus(const std::string& answer, const LocalTime& now) {
    int year = Field(answer, 0) + 2000;
    // Position 2 holds the one-digit weekday, which is skipped, so the month starts at 3.
    int month = Field(answer, 3), day = Field(answer, 5);
    int hour = Field(answer, 7), minute = Field(answer, 9), second = Field(answer, 11);
    // An answer that is no date and time cannot be compared with the PC's clock.
    if (!IsValidDateTime(year, month, day, hour, minute, second)) return LoadString(kIdsUnknown);

    long long upsMs =
        ((DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
    long long pcMs =
        ((DaysFromCivil(now.year, now.month, now.day) * 24 + now.hour) * 60 + now.minute) *
            60000LL +
        now.second * 1000LL + now.millisecond;
    std::string suffix = LoadString(kIdsClockBehind);
    long long d = pcMs - upsMs;
    if (upsMs > pcMs) {
        suffix = LoadString(kIdsClockAhead);
        d = upsMs - pcMs;
    }
    // A difference of up to one second either way counts as synchronised.
    if (d <= 1000) return LoadString(kIdsClockSynchronized);

    // For example, 3725499 ms rounds to 3725 s, which is shown as 01:02:05 and the suffix. A
    // difference of 86400 s or more shows only whole days.
    long long total = (d + 500) / 1000;  // nearest second, half a second up
    long long days = total / 86400;
    if (days >= 1)
        return FormatMessage(LoadString(kIdsClockDaysFormat), {static_cast<int>(days)}) + suffix;
    std::string span = LoadString(kIdsClockTimeSpanFormat);
    span = ReplaceAll(span, "%H", StringPrintf("%02lld", total / 3600));
    span = ReplaceAll(span, "%M", StringPrintf("%02lld", total / 60 % 60));
    span = ReplaceAll(span, "%S", StringPrintf("%02lld", total % 60));
    return span + suffix;
}

std::string ClockCommandTime(const LocalTime& t) {
    // The year is written with two digits, and the weekday as a single digit.
    return StringPrintf("%02d%d%02d%02d%02d%02d%02d", t.year % 100, t.weekday == 0 ? 7 : t.weekday,
                        t.month, t.day, t.hour, t.minute, t.second);
}

void CFSClock::Read() {
    if (!model || !readable || !readers) return;
    valueKnown = false;
    std::string answer;
    // If the query fails, valueKnown stays false and the value is the unknown text.
    if (!model->SendUPS("RRTC", answer)) {
        value = LoadString(kIdsUnknown);
        return;
    }
    value = ClockStatus(answer, Wall().Now());
    valueKnown = true;
}

}  // namespace varnel
