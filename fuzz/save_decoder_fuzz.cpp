// The save file's decoder: any bytes in qfpp either give a record or are refused, never a crash,
// and a record that was read writes back to a file that reads as the same record.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/encryptor.h"
#include "game/core/player_progress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string decoded = Encryptor::DecryptBase64(file);
    if (decoded.empty()) return 0;
    PlayerProgress record;
    try {
        nlohmann::ordered_json::parse(decoded).get_to(record);
    } catch (const std::exception&) {
        return 0;  // refused: the game keeps the file as qfpp.bad and starts afresh
    }
    record.FillData();
    const nlohmann::ordered_json written = record;
    PlayerProgress again;
    nlohmann::ordered_json::parse(Encryptor::DecryptBase64(Encryptor::EncryptBase64(written.dump())))
        .get_to(again);
    again.FillData();
    // NaN never equals itself; a JSON number is never NaN.
    if (!(again == record)) __builtin_trap();
    return 0;
}
