// The script reader: any text either gives script lines or one refusal (file:line: reason).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/script_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        static_cast<void>(ScriptPlayer::Parse(text, "fuzz.jsonl"));
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
