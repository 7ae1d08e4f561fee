#pragma once
// The local date and time the player's record keeps its quit moment in.
//
// Times are counted from 0001-01-01 00:00 on the device's local clock, in the proleptic Gregorian
// calendar and without a time zone.
#include <cstdint>
#include <string>

// A date and time on the local clock, as whole milliseconds since 0001-01-01 00:00. The range is
// that of the calendar years 1 to 9999.
struct LocalDateTime {
    std::int64_t millisecondsSinceEpoch = 0;

    // 0001-01-01 00:00 plus `minutes`, rounded to the millisecond. Values outside the range are
    // clamped to its ends and NaN gives the start, so a damaged save never yields an invalid date.
    static LocalDateTime FromMinutes(double minutes);
    // month 1-12, day 1-31, hour 0-23, minute and second 0-59, millisecond 0-999.
    static LocalDateTime FromCalendar(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0, int millisecond = 0);

    double TotalMinutes() const;
    // "yyyy-mm-dd hh:mm:ss.fff", for logs and test messages.
    std::string ToString() const;

    bool operator==(const LocalDateTime&) const = default;
};

// Minutes, with fraction, from 0001-01-01 00:00 to the device's current local date and time (the
// value `appQuitTime` stores). A change of the device's time zone while the game runs is honoured.
double CurrentLocalMinutesSinceEpoch();
