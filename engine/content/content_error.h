#pragma once
// A content file that does not load: one line with the file, the place in it (a JSON
// pointer such as /children/0/components/1/speed) and the reason; what() has the names in it
// escaped (OneLineText), so that it stays one line whatever a file holds.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// `text` with its control characters written as escapes (a line break as \n, the terminal's
// escape as \x1b), so that a name from a file can neither split a one-line message nor drive
// the terminal that shows it. Other bytes, UTF-8 included, stay as they are.
inline std::string OneLineText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string reason)
        : std::runtime_error(OneLineText(file + ": " + (place.empty() ? "/" : place) + ": " + reason)),
          file_(std::move(file)),
          place_(std::move(place)),
          reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string place_;
    std::string reason_;
};

}  // namespace eng
