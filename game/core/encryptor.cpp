/*
 * Turns bytes into Base64 text and back, with one alphabet string behind both directions: the
 * decode table is computed from it at compile time. Encoding packs three bytes into four
 * characters; decoding first drops whitespace, then checks length and padding, then collects six
 * bits per character. Refused input and empty input both decode to empty text, so a caller cannot
 * tell them apart by the result.
 */
#include "game/core/encryptor.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';

// Six-bit value of each byte, -1 for bytes outside the alphabet (the padding included).
constexpr std::array<std::int8_t, 256> kDecodeTable = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) {
        // The cast matters where char is signed: a byte above 127 would otherwise be a negative
        // index. Both table accesses use it.
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}();

}  // namespace

std::string Encryptor::EncryptBase64(std::string_view value) {
    std::string encoded;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    encoded.reserve((value.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= value.size(); i += 3) {
        const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(value[i])) << 16 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(value[i + 1])) << 8 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(value[i + 2]));
        encoded += kAlphabet[bits >> 18 & 63];
        encoded += kAlphabet[bits >> 12 & 63];
        encoded += kAlphabet[bits >> 6 & 63];
        encoded += kAlphabet[bits & 63];
    }
    const std::size_t rest = value.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits and their characters become padding. The single
        // byte "M" (77) gives the digits 19 and 16, so the text is "TQ==".
        std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(value[i])) << 16;
        if (rest == 2) {
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(value[i + 1])) << 8;
        }
        encoded += kAlphabet[bits >> 18 & 63];
        encoded += kAlphabet[bits >> 12 & 63];
        encoded += rest == 2 ? kAlphabet[bits >> 6 & 63] : kPadding;
        encoded += kPadding;
    }
    return encoded;
}

std::string Encryptor::DecryptBase64(std::string_view text) {
    // Whitespace anywhere is not part of the data: line breaks of a wrapped text, a CRLF or a
    // trailing newline that an editor added.
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    // Declared outside the branch because `text` may end up viewing it, and the view is read until
    // the function returns.
    std::string compact;
    if (std::any_of(text.begin(), text.end(), isSpace)) {
        compact.reserve(text.size());
        std::copy_if(text.begin(), text.end(), std::back_inserter(compact),
                     [&](char c) { return !isSpace(c); });
        text = compact;
    }
    const std::string_view value = text;
    if (value.size() % 4 != 0) {
        return {};
    }
    std::size_t padding = 0;
    if (!value.empty() && value.back() == kPadding) {
        // The length is a nonzero multiple of four here, so a second-to-last character exists.
        padding = value[value.size() - 2] == kPadding ? 2 : 1;
    }
    // Everything before the padding must be in the alphabet; a "=" there is refused by the table.
    const std::size_t digits = value.size() - padding;
    std::string decoded;
    decoded.reserve(value.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const std::int8_t digit = kDecodeTable[static_cast<unsigned char>(value[i])];
        if (digit < 0) {
            return {};
        }
        // At most 12 bits are waiting at this point, so the 24-bit mask drops only bits already
        // written out.
        bits = (bits << 6 | static_cast<std::uint32_t>(digit)) & 0xFFFFFF;
        bitCount += 6;
        // The count runs 6, 12, 10, 8 over four digits, which yields three bytes. "TQ==" has two
        // digits: one byte comes out and the last four bits are dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            decoded += static_cast<char>(bits >> bitCount & 0xFF);
        }
    }
    return decoded;
}
