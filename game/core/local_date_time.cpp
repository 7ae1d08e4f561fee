/*
 * Converts between calendar dates and a running count from 0001-01-01, in milliseconds or minutes.
 * Both directions go through day numbers relative to 1970-01-01: DaysFromCivil and CivilFromDays
 * are inverses, and kEpochDays shifts between the two starting points. The current time takes the
 * same route, after the C library has split it into local calendar fields.
 */
#include "game/core/local_date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
constexpr double kMillisecondsPerMinute = 60'000.0;

// Days from 1970-01-01 to the given proleptic Gregorian date (negative before it). The era
// arithmetic of the well-known civil-from-days algorithms: exact for every year, no tables.
constexpr std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Integer division truncates towards zero, so negative years are lowered first to round down:
    // year -1 falls in era -1 as its year 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // Five months from March on have 153 days, and the formula spreads them: March starts at day
    // 0, April at (153 + 2) / 5 = 31.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 0001-01-01 the shifted year is 0 and the day of the
    // year 306, so the result is 306 - 719468 = -719162, as asserted below.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing by 365. The last term keeps the era's final day,
    // 146096, in year 399 instead of 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Our epoch, 0001-01-01, counted from 1970-01-01.
constexpr std::int64_t kEpochDays = DaysFromCivil(1, 1, 1);
static_assert(kEpochDays == -719162);
// 10000-01-01 00:00, one past the last representable millisecond.
constexpr std::int64_t kEndMilliseconds = (DaysFromCivil(10000, 1, 1) - kEpochDays) * kMillisecondsPerDay;

}  // namespace

LocalDateTime LocalDateTime::FromMinutes(double minutes) {
    const double milliseconds = minutes * kMillisecondsPerMinute;
    // Negated because any ordering test with NaN is false; `milliseconds <= 0.0` would let NaN
    // through to the rounding.
    if (!(milliseconds > 0.0)) {
        return {};  // negative or NaN
    }
    // Clamping before rounding keeps a value in the last half millisecond from reaching year
    // 10000.
    if (milliseconds >= static_cast<double>(kEndMilliseconds - 1)) {
        return {kEndMilliseconds - 1};
    }
    return {std::llround(milliseconds)};
}

LocalDateTime LocalDateTime::FromCalendar(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond) {
    // The parts are not range-checked but simply added up, so hour 24 would give midnight of the
    // next day.
    const std::int64_t days = DaysFromCivil(year, month, day) - kEpochDays;
    const std::int64_t seconds = (static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second;
    return {days * kMillisecondsPerDay + seconds * 1000 + millisecond};
}

double LocalDateTime::TotalMinutes() const {
    return static_cast<double>(millisecondsSinceEpoch) / kMillisecondsPerMinute;
}

std::string LocalDateTime::ToString() const {
    // Expects a count of at least 0, as FromMinutes yields. For example, 90,061,001 is one day and
    // 3,661,001 ms, printed as "0001-01-02 01:01:01.001".
    const std::int64_t days = millisecondsSinceEpoch / kMillisecondsPerDay;
    const std::int64_t inDay = millisecondsSinceEpoch % kMillisecondsPerDay;
    const CivilDate date = CivilFromDays(days + kEpochDays);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d.%03d",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(inDay / 3'600'000), static_cast<int>(inDay / 60'000 % 60),
                  static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
    return text;
}

double CurrentLocalMinutesSinceEpoch() {
    const auto sinceUnixEpoch = std::chrono::system_clock::now().time_since_epoch();
    // Rounds down rather than towards zero, so the fraction stays in 0..1 even for a clock set
    // before 1970.
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(sinceUnixEpoch);
    const double fraction = std::chrono::duration<double>(sinceUnixEpoch - wholeSeconds).count();
    const auto unixTime = static_cast<std::time_t>(wholeSeconds.count());

    // localtime_r need not look at the time-zone setting again; tzset makes it.
    tzset();
    std::tm local{};
    if (localtime_r(&unixTime, &local) == nullptr) {
        // Only for a clock far outside the calendar: count on UTC rather than fail a save.
        return static_cast<double>(unixTime - kEpochDays * 86'400) / 60.0 + fraction / 60.0;
    }
    // The C library counts years from 1900 and months from 0, hence the two offsets.
    const std::int64_t days =
        DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) - kEpochDays;
    // The fraction of the second is added back here, as the calendar fields hold whole seconds:
    // 06:30:30 gives 390.5.
    const double minuteOfDay = local.tm_hour * 60.0 + local.tm_min + (local.tm_sec + fraction) / 60.0;
    return static_cast<double>(days) * 1440.0 + minuteOfDay;
}
