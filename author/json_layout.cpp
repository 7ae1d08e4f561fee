/*
 * Finds where the values of a JSON text lie, and writes new values as text that keeps to a line
 * width. Scanner walks the text once by recursive descent with a single cursor, and puts the
 * places it finds into the list that JsonLayout owns. StyledJson tries the one-line form first,
 * then wraps arrays of simple elements, and otherwise breaks the value up and calls itself for the
 * parts. The remaining functions read the style, indentation and column from existing text, which
 * are the inputs StyledJson needs.
 */
#include "author/json_layout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/platform/number_text.h"

namespace {

// Holds references only, so the text and the list must outlive it. The value methods expect the
// cursor on the first character of a value and leave it just past the last one, which is what
// makes begin and end a half-open range.
class Scanner {
public:
    Scanner(const std::string& text, std::vector<std::unique_ptr<JsonPlace>>& places)
        : text_(text), places_(places) {}

    JsonPlace* Document() {
        SkipSpace();
        JsonPlace* root = Value(0);
        SkipSpace();
        if (at_ != text_.size()) Fail("text after the value");
        return root;
    }

private:
    static constexpr int kMaxDepth = 256;

    [[noreturn]] void Fail(const std::string& reason) const {
        throw std::runtime_error("offset " + std::to_string(at_) + ": " + reason);
    }
    void SkipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }
    void Expect(char c) {
        if (at_ >= text_.size() || text_[at_] != c) Fail(std::string("expected '") + c + "'");
        ++at_;
    }
    // Must be called before the cursor moves, since it takes the current offset as the beginning.
    // Places are allocated one by one, so the raw pointers kept in members and elements stay valid
    // while the list grows.
    JsonPlace* New(JsonPlace::Kind kind) {
        places_.push_back(std::make_unique<JsonPlace>());
        places_.back()->kind = kind;
        places_.back()->begin = at_;
        return places_.back().get();
    }

    JsonPlace* Value(int depth) {
        // The root has depth 0, so 256 is still accepted and 257 is refused. The limit bounds the
        // recursion and with it the use of the stack.
        if (depth > kMaxDepth) Fail("values nest too deep");
        if (at_ >= text_.size()) Fail("a value is missing");
        const char c = text_[at_];
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') {
            JsonPlace* place = New(JsonPlace::Kind::String);
            place->string = String();
            place->end = at_;
            return place;
        }
        JsonPlace* place = New(JsonPlace::Kind::Other);
        // Takes everything up to the next delimiter as one value, without reading what it spells.
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
               text_[at_] != ' ' && text_[at_] != '\n' && text_[at_] != '\r' && text_[at_] != '\t') {
            ++at_;
        }
        // Nothing was read before a delimiter. This is what refuses "[1,]", where the bracket
        // follows the comma.
        if (at_ == place->begin) Fail("a value is missing");
        place->end = at_;
        return place;
    }

    JsonPlace* Object(int depth) {
        JsonPlace* place = New(JsonPlace::Kind::Object);
        Expect('{');
        SkipSpace();
        // The empty object is handled ahead of the loop because the loop insists on a key. For the
        // same reason a comma just before the closing brace is refused.
        if (at_ < text_.size() && text_[at_] == '}') {
            ++at_;
            place->end = at_;
            return place;
        }
        for (;;) {
            SkipSpace();
            JsonPlace::Member member;
            // Noted before String() moves the cursor past the key.
            member.keyBegin = at_;
            if (at_ >= text_.size() || text_[at_] != '"') Fail("expected a key");
            member.key = String();
            SkipSpace();
            Expect(':');
            SkipSpace();
            member.value = Value(depth + 1);
            place->members.push_back(std::move(member));
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            Expect('}');
            place->end = at_;
            return place;
        }
    }

    JsonPlace* Array(int depth) {
        JsonPlace* place = New(JsonPlace::Kind::Array);
        Expect('[');
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == ']') {
            ++at_;
            place->end = at_;
            return place;
        }
        for (;;) {
            SkipSpace();
            place->elements.push_back(Value(depth + 1));
            SkipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                continue;
            }
            Expect(']');
            place->end = at_;
            return place;
        }
    }

    // A string's value; \uXXXX escapes are kept as written (keys we look for are plain ASCII).
    std::string String() {
        Expect('"');
        std::string value;
        while (at_ < text_.size() && text_[at_] != '"') {
            char c = text_[at_++];
            if (c == '\\') {
                // A backslash that ends the text leaves the loop, and the missing quote is then
                // reported below.
                if (at_ >= text_.size()) break;
                const char e = text_[at_++];
                switch (e) {
                    case 'n':
                        c = '\n';
                        break;
                    case 't':
                        c = '\t';
                        break;
                    case 'r':
                        c = '\r';
                        break;
                    case 'b':
                        c = '\b';
                        break;
                    case 'f':
                        c = '\f';
                        break;
                    case 'u':
                        value += "\\u";
                        continue;
                    // Covers the quote, the backslash and the slash, which stand for themselves.
                    // An escaped quote is consumed here together with its backslash, so it does
                    // not end the string.
                    default:
                        c = e;
                        break;
                }
            }
            value += c;
        }
        Expect('"');
        return value;
    }

    const std::string& text_;
    std::vector<std::unique_ptr<JsonPlace>>& places_;
    std::size_t at_ = 0;
};

bool IsScalar(const nlohmann::ordered_json& v) { return !v.is_object() && !v.is_array(); }

// An empty array counts as flat.
bool IsFlatArray(const nlohmann::ordered_json& v) {
    if (!v.is_array()) return false;
    for (const auto& e : v) {
        if (!IsScalar(e)) return false;
    }
    return true;
}

std::string Scalar(const nlohmann::ordered_json& v) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == 0.0) return "0";  // never "-0"
        // The flag says whether the number survives a trip through float: 0.5 does, the double 0.1
        // does not. Infinities and NaN skip this line and are dumped as null.
        if (std::isfinite(d)) return eng::NumberText(d, static_cast<double>(static_cast<float>(d)) == d);
    }
    return v.dump();
}

// The one-line form, or "" when the value has no one-line form in the style.
std::string OneLine(const nlohmann::ordered_json& v) {
    if (IsScalar(v)) return Scalar(v);
    if (v.empty()) return v.is_array() ? "[]" : "{}";
    if (v.is_array()) {
        std::string line = "[";
        for (const auto& e : v) {
            // One level of nesting is allowed: [[1, 2], [3]] has a one-line form, [[[1]]] has
            // none.
            if (!IsScalar(e) && !IsFlatArray(e)) return "";
            const std::string element = OneLine(e);
            if (element.empty()) return "";
            line += (line.size() > 1 ? ", " : "") + element;
        }
        return line + "]";
    }
    std::string line = "{ ";
    bool first = true;
    for (const auto& [key, value] : v.items()) {
        // A member that is an object, even an empty one, rules out the one-line form.
        if (!IsScalar(value) && !IsFlatArray(value)) return "";
        line += (first ? "" : ", ") + nlohmann::ordered_json(key).dump() + ": " + OneLine(value);
        first = false;
    }
    return line + " }";
}

}  // namespace

const JsonPlace* JsonPlace::Find(const std::string& key) const {
    // With a repeated key the first member wins. Places that are not objects have no members and
    // so give null.
    for (const Member& member : members) {
        if (member.key == key) return member.value;
    }
    return nullptr;
}

JsonLayout::JsonLayout(const std::string& text) { root_ = Scanner(text, places_).Document(); }

JsonStyle StyleOf(const std::string& text) {
    JsonStyle style;
    // A single CRLF anywhere is enough to choose it for new lines.
    if (text.find("\r\n") != std::string::npos) style.newline = "\r\n";
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
        // Lines holding only whitespace are passed over. The first line with indented content is
        // taken to be one level deep, so four spaces there make the unit four spaces; without such
        // a line the default stays.
        if (end > at + 1 && end < text.size() && text[end] != '\n' && text[end] != '\r') {
            style.indentUnit = text.substr(at + 1, end - at - 1);
            break;
        }
    }
    return style;
}

std::string StyledJson(const nlohmann::ordered_json& value, const std::string& indent, std::size_t column,
                       const JsonStyle& style) {
    const std::string line = OneLine(value);
    // The column counts what already stands on the line: at column 90 with a width of 100, ten
    // characters fit and eleven do not. A comma added afterwards by the caller is not counted.
    if (!line.empty() && column + line.size() <= style.width) return line;
    const std::string inner = indent + style.indentUnit;
    if (value.is_array() && std::all_of(value.begin(), value.end(),
                                        [](const auto& e) { return IsScalar(e) || IsFlatArray(e); })) {
        // Wrapped: as many elements a line as fit.
        std::string out = "[" + style.newline + inner;
        std::size_t at = inner.size();
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string element = OneLine(value[i]) + (i + 1 < value.size() ? "," : "");
            // The extra 1 is the space between elements. When the line is still empty this test is
            // skipped, so an element wider than the line is placed alone on it.
            if (at > inner.size() && at + 1 + element.size() > style.width) {
                out += style.newline + inner;
                at = inner.size();
            } else if (at > inner.size()) {
                out += " ";
                ++at;
            }
            out += element;
            at += element.size();
        }
        return out + style.newline + indent + "]";
    }
    std::string out = value.is_array() ? "[" : "{";
    bool first = true;
    if (value.is_array()) {
        for (const auto& element : value) {
            out +=
                (first ? "" : ",") + style.newline + inner + StyledJson(element, inner, inner.size(), style);
            first = false;
        }
        return out + style.newline + indent + "]";
    }
    for (const auto& [key, member] : value.items()) {
        const std::string head = nlohmann::ordered_json(key).dump() + ": ";
        // The value starts after its key, so the key's length counts towards the column: two
        // spaces of indentation and "size": put it at column 10.
        out += (first ? "" : ",") + style.newline + inner + head +
               StyledJson(member, inner, inner.size() + head.size(), style);
        first = false;
    }
    return out + style.newline + indent + "}";
}

std::string IndentOfLine(const std::string& text, std::size_t offset) {
    // The search starts one before the offset, so a newline at the offset itself belongs to the
    // line that it ends.
    std::size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::size_t end = start;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
    return text.substr(start, end - start);
}

std::size_t ColumnOf(const std::string& text, std::size_t offset) {
    // Offset 0 is kept apart because 0 - 1 would wrap and search the whole text. In "ab\ncd",
    // offset 4 gives 4 - 2 - 1 = 1.
    const std::size_t newline = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
    return newline == std::string::npos ? offset : offset - newline - 1;
}
