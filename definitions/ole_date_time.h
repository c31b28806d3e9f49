#pragma once
// The date value that date pickers and the date converters move: calendar fields with a valid
// flag. It replaces the framework's floating-point date type; only what the pages need is here.

#include <compare>

namespace varnel {

class COleDateTime {
public:
    // The oldest and newest years the type holds, as the framework's date type does.
    static constexpr int kMinYear = 100;
    static constexpr int kMaxYear = 9999;

    // The cleared value: 31 December 1899, 00:00:00, valid. It lies before 1900, which the
    // converters treat as "no date".
    COleDateTime() = default;
    static COleDateTime Cleared() { return COleDateTime(); }

    // A date and time; the value is invalid when the fields are no calendar date and time.
    COleDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // Sets the calendar date at 00:00:00. Returns false, and makes the value invalid, when the
    // fields are no date (month 13, day 32, 29 February of a common year, year 0).
    bool SetDate(int year, int month, int day);
    // Sets date and time; false (and invalid) when either is out of range.
    bool SetDateTime(int year, int month, int day, int hour, int minute, int second);

    bool IsValid() const { return valid; }
    // The fields of a valid value; an invalid value reads 0 in every field.
    int GetYear() const { return year; }
    int GetMonth() const { return month; }
    int GetDay() const { return day; }
    int GetHour() const { return hour; }
    int GetMinute() const { return minute; }
    int GetSecond() const { return second; }

    // Valid values compare by date and time. Every invalid value equals every other invalid
    // value and comes before every valid one.
    friend bool operator==(const COleDateTime&, const COleDateTime&) = default;
    friend std::strong_ordering operator<=>(const COleDateTime&, const COleDateTime&) = default;

private:
    void MakeInvalid();

    // Declaration order is the comparison order.
    bool valid = true;
    int year = 1899;
    int month = 12;
    int day = 31;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

}  // namespace varnel
