#pragma once
// The save file's text codec: standard Base64 (RFC 4648 alphabet A-Z a-z 0-9 + /, "=" padding,
// no line breaks). It hides the record from a casual look, nothing more.
#include <string>
#include <string_view>

class Encryptor {
public:
    // The Base64 text of the bytes of `value` (UTF-8 text in the game); empty for empty input.
    static std::string EncryptBase64(std::string_view value);

    // The bytes that `value` encodes, or empty text when `value` is empty or not Base64. ASCII
    // whitespace anywhere (line breaks of a wrapped text, CRLF, a trailing newline) is skipped, as
    // common decoders do; what remains must have a length that is a multiple of four, only
    // characters of the alphabet, and padding only in the last one or two places. Bits below the last
    // decoded byte are ignored, as most decoders do. The bytes are returned as they are, without a
    // UTF-8 check: the JSON reader refuses bytes that do not form text.
    static std::string DecryptBase64(std::string_view value);
};
