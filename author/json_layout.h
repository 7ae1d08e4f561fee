#pragma once
// JSON text edited in place: where each value of a text lies, and new values written in the
// content folder's hand-made style, so that a tool can replace one value and leave every other
// byte of the file -- key order, spacing, line breaks -- as it was.
//
// The style: two spaces a level; an object or array that fits on its line (within `width`
// columns) and holds no object stays on it ({ "type": "RigidBody", "kinematic": true },
// [0.5, 0, 2]); a longer array of numbers or of small arrays wraps, as many elements a line as
// fit; anything else takes a line a member. Floats are written as the shortest text that reads
// back to the same float.
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct JsonPlace {
    enum class Kind { Object, Array, String, Other };
    struct Member {
        std::string key;
        std::size_t keyBegin = 0;  // the key's opening quote
        JsonPlace* value = nullptr;
    };

    Kind kind = Kind::Other;
    std::size_t begin = 0;  // the value's text is [begin, end)
    std::size_t end = 0;
    std::vector<Member> members;       // an object's, in the text's order
    std::vector<JsonPlace*> elements;  // an array's
    std::string string;                // a string's value, escapes decoded

    const JsonPlace* Find(const std::string& key) const;
};

// The places of one JSON text; owns them all.
class JsonLayout {
public:
    // Throws std::runtime_error ("offset N: reason") when `text` is not one JSON value.
    explicit JsonLayout(const std::string& text);

    const JsonPlace& root() const { return *root_; }

private:
    std::vector<std::unique_ptr<JsonPlace>> places_;
    JsonPlace* root_ = nullptr;
};

struct JsonStyle {
    std::string indentUnit = "  ";
    std::string newline = "\n";
    std::size_t width = 100;
};

// The style a text was written in: its indent unit (from the first indented line) and its line
// ends.
JsonStyle StyleOf(const std::string& text);

// `value` in the house style, as it would stand at `column` of a line whose own indentation is
// `indent` (the first line is not indented; following lines are).
std::string StyledJson(const nlohmann::ordered_json& value, const std::string& indent, std::size_t column,
                       const JsonStyle& style);

// The whitespace that starts the line holding `offset`.
std::string IndentOfLine(const std::string& text, std::size_t offset);
// The column of `offset` on its line (0 first).
std::size_t ColumnOf(const std::string& text, std::size_t offset);
