/*
 * Checks every field before storing any: ranges first, then std::chrono's ok() rejects days past
 * the month's end, such as 29 February 2023, while accepting 29 February 2024. Any failure zeroes
 * all fields and clears the valid flag.
 */
#include "definitions/ole_date_time.h"

#include <chrono>

namespace varnel {

// The result is ignored; bad fields just leave the object invalid.
COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

bool COleDateTime::SetDate(int year, int month, int day) {
    return SetDateTime(year, month, day, 0, 0, 0);
}

bool COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    const bool dateOk =
        year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
        day <= 31 &&
        std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(unsigned(month)),
                                    std::chrono::day(unsigned(day)))
            .ok();
    const bool timeOk =
        hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
    if (!dateOk || !timeOk) {
        MakeInvalid();
        return false;
    }
    valid = true;
    this->year = year;
    this->month = month;
    this->day = day;
    this->hour = hour;
    this->minute = minute;
    this->second = second;
    return true;
}

void COleDateTime::MakeInvalid() {
    valid = false;
    year = month = day = hour = minute = second = 0;
}

}  // namespace varnel
