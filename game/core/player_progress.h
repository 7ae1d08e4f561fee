#pragma once
// The player's persisted record and the local date and time it keeps the quit moment in.
//
// Times are counted from 0001-01-01 00:00 on the device's local clock, in the proleptic Gregorian
// calendar and without a time zone: `appQuitTime` is that count in minutes, `appQuitDateTime` the
// same moment as a date. The record's JSON form (to_json / from_json below) is the save file's
// contract; PlayerProgressHelper reads and writes it.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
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

struct PlayerProgress {
    std::int32_t Level = 0;                 // won levels; the next level is Level mod level count
    std::int32_t globalLevelDoneCount = 0;  // levels that entered game play
    bool tutorialDone = false;
    std::int32_t coins = 0;
    bool musicOn = true;
    bool sfxOn = true;
    bool hapticOn = true;
    double appQuitTime = 0.0;       // minutes since 0001-01-01 00:00, local clock, at the last pause or quit
    LocalDateTime appQuitDateTime;  // derived from appQuitTime by FillData; never saved
    std::int32_t finishedTutorials = 0;

    // appQuitDateTime := 0001-01-01 00:00 plus appQuitTime minutes. Called once after every load.
    void FillData();
    // No bound check: like the rest of the record's arithmetic, the sum wraps around at the
    // 32-bit limits instead of being undefined.
    void AddCoins(std::int32_t newCoins);

    bool operator==(const PlayerProgress&) const = default;
};

// The save file's JSON object: the nine stored keys in declared order (appQuitDateTime is not
// stored). Reading keeps the default of a key that is missing (files from older versions) and
// ignores keys it does not know; a value of the wrong JSON type or out of the 32-bit range, or a
// text that is not an object, throws std::invalid_argument.
void to_json(nlohmann::ordered_json& json, const PlayerProgress& progress);
void from_json(const nlohmann::ordered_json& json, PlayerProgress& progress);
