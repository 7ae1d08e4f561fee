/*
 * Converts the player's record to and from its JSON object and holds the record's small
 * arithmetic. Reading passes each stored key to a reader for its type, which checks the value
 * before assigning it, so a refused value never reaches its field. The date is not among the
 * stored keys: after from_json it still has its former value until FillData derives it from the
 * minutes.
 */
#include "game/core/player_progress.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Builds the text that ends up in the warning about an unusable save, for example: "coins" is not
// a 32-bit integer.
[[noreturn]] void ThrowWrongValue(const char* key, const char* expected) {
    throw std::invalid_argument(std::string("\"") + key + "\" is not " + expected);
}

// Each reader leaves the field at its default when the key is missing.
void ReadInt(const Json& json, const char* key, std::int32_t& field) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return;
    }
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Must come before the signed test, because is_number_integer is true for unsigned values too.
    // Read as int64, 18446744073709551615 would turn into -1 and pass the range check.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kMax)) {
            ThrowWrongValue(key, "a 32-bit integer");
        }
        field = static_cast<std::int32_t>(value);
    } else if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        if (value < kMin || value > kMax) {
            ThrowWrongValue(key, "a 32-bit integer");
        }
        field = static_cast<std::int32_t>(value);
    } else {
        // Reached by strings, null, booleans and also floating-point numbers: 5.0 is refused even
        // though its value is whole.
        ThrowWrongValue(key, "a 32-bit integer");
    }
}

void ReadBool(const Json& json, const char* key, bool& field) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return;
    }
    // Strict: the numbers 0 and 1 are refused, not converted.
    if (!it->is_boolean()) {
        ThrowWrongValue(key, "true or false");
    }
    field = it->get<bool>();
}

void ReadDouble(const Json& json, const char* key, double& field) {
    const auto it = json.find(key);
    if (it == json.end()) {
        return;
    }
    // Whole numbers are accepted as well, so 0 and 0.0 both read as zero.
    if (!it->is_number()) {
        ThrowWrongValue(key, "a number");
    }
    field = it->get<double>();
}

}  // namespace

void PlayerProgress::FillData() { appQuitDateTime = LocalDateTime::FromMinutes(appQuitTime); }

void PlayerProgress::AddCoins(std::int32_t newCoins) {
    // Adds as unsigned, where overflow is defined: 2147483647 + 1 gives 2147483648, which converts
    // back to -2147483648. A negative newCoins subtracts by the same arithmetic.
    coins =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(coins) + static_cast<std::uint32_t>(newCoins));
}

void to_json(nlohmann::ordered_json& json, const PlayerProgress& progress) {
    // Starts from an empty object, dropping whatever `json` held. ordered_json keeps insertion
    // order, so the order of these assignments is the key order in the file.
    json = Json::object();
    json["Level"] = progress.Level;
    json["globalLevelDoneCount"] = progress.globalLevelDoneCount;
    json["tutorialDone"] = progress.tutorialDone;
    json["coins"] = progress.coins;
    json["musicOn"] = progress.musicOn;
    json["sfxOn"] = progress.sfxOn;
    json["hapticOn"] = progress.hapticOn;
    json["appQuitTime"] = progress.appQuitTime;
    json["finishedTutorials"] = progress.finishedTutorials;
}

void from_json(const nlohmann::ordered_json& json, PlayerProgress& progress) {
    // Needed because find on a non-object returns end(): without this test an array or a number
    // would pass as a record made entirely of defaults.
    if (!json.is_object()) {
        throw std::invalid_argument("the record is not a JSON object");
    }
    // Fields are filled one after another, so a throw leaves the earlier ones already changed.
    // ParseRecord reads into a local record and discards it in that case.
    ReadInt(json, "Level", progress.Level);
    ReadInt(json, "globalLevelDoneCount", progress.globalLevelDoneCount);
    ReadBool(json, "tutorialDone", progress.tutorialDone);
    ReadInt(json, "coins", progress.coins);
    ReadBool(json, "musicOn", progress.musicOn);
    ReadBool(json, "sfxOn", progress.sfxOn);
    ReadBool(json, "hapticOn", progress.hapticOn);
    ReadDouble(json, "appQuitTime", progress.appQuitTime);
    ReadInt(json, "finishedTutorials", progress.finishedTutorials);
}
