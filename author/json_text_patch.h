#pragma once
// Edits to a JSON file that keep the rest of its text as it was: its key order, spacing and line
// breaks, so that a diff shows only what was added. The text is scanned once for the position
// of every value (by JSON pointer); additions are then spliced in where a person would type
// them, indented like their neighbours.
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace author {

class JsonTextPatch {
public:
    // Throws std::invalid_argument (with the line) when the text is not JSON.
    explicit JsonTextPatch(std::string text);

    // Appends `items` (each the text of one JSON value) to the array `member` of the object at
    // `objectPointer`, creating the member after the object's last one when it is missing.
    // Throws std::invalid_argument when the pointer names no object or the member is no array.
    void AppendToArrayMember(const std::string& objectPointer, const std::string& member,
                             const std::vector<std::string>& items);

    // The text with every edit applied.
    std::string Result() const;

private:
    struct Span {
        std::size_t begin = 0;          // first byte of the value
        std::size_t end = 0;            // one past its last byte
        char kind = 0;                  // '{', '[' or 'v' (anything else)
        std::vector<std::string> keys;  // of an object, in order; of an array, its indices
    };
    struct Insert {
        std::size_t at;
        std::string text;
    };

    std::size_t ParseValue(std::size_t at, const std::string& pointer, int depth);
    std::size_t SkipSpace(std::size_t at) const;
    std::size_t LineStart(std::size_t at) const;
    std::string IndentAt(std::size_t at) const;
    bool SameLine(std::size_t a, std::size_t b) const;
    [[noreturn]] void Fail(std::size_t at, const std::string& what) const;

    std::string text_;
    std::map<std::string, Span> spans_;
    std::vector<Insert> inserts_;
};

}  // namespace author
