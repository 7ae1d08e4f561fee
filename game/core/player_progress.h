#pragma once
// The player's persisted record. `appQuitTime` counts minutes from 0001-01-01 00:00 on the
// device's local clock (local_date_time.h), `appQuitDateTime` is the same moment as a date. The
// record's JSON form (to_json / from_json below) is the save file's contract; PlayerProgressHelper
// reads and writes it.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "game/core/local_date_time.h"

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

// value + 1, held at the 32-bit limit: the counts of won and played levels never wrap to negative.
inline std::int32_t SaturatedIncrement(std::int32_t value) { return value == INT32_MAX ? value : value + 1; }

// The save file's JSON object: the nine stored keys in declared order (appQuitDateTime is not
// stored). Reading keeps the default of a key that is missing (PlayerProgressHelper tells the
// player of the damage) and ignores keys it does not know; a value of the wrong JSON type or out of the
// 32-bit range, or a text that is not an object, throws std::invalid_argument.
void to_json(nlohmann::ordered_json& json, const PlayerProgress& progress);
void from_json(const nlohmann::ordered_json& json, PlayerProgress& progress);
