/*
 * Appends items to arrays inside a JSON text and leaves the existing characters in place. The
 * constructor parses the text once and records the range of each value in spans_ under its JSON
 * pointer. AppendToArrayMember looks ranges up there and only queues insertions; Result applies
 * them to a copy. The text and its ranges thus keep their original offsets throughout, and an
 * append does not see the ones queued before it.
 */
#include "author/json_text_patch.h"

#include <algorithm>

namespace author {
namespace {

constexpr int kMaxDepth = 512;

// Makes a key usable as one step of a JSON pointer: "a/b~c" becomes "a~1b~0c". Unescaped, the key
// "a/b" would share its pointer with a member b inside a.
std::string Escape(const std::string& token) {
    std::string out;
    for (const char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

JsonTextPatch::JsonTextPatch(std::string text) : text_(std::move(text)) {
    // The root value is recorded under the empty pointer. Only whitespace may surround it.
    const std::size_t end = SkipSpace(ParseValue(SkipSpace(0), "", 0));
    if (end != text_.size()) Fail(end, "text after the JSON value");
}

void JsonTextPatch::Fail(std::size_t at, const std::string& what) const {
    const std::size_t line =
        static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + at, '\n')) + 1;
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

std::size_t JsonTextPatch::SkipSpace(std::size_t at) const {
    while (at < text_.size() &&
           (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' || text_[at] == '\r'))
        ++at;
    return at;
}

// Expects the offset of a value's first character and returns the offset just past its last one.
// Nested values are recorded along the way, each under its parent's pointer plus one step.
std::size_t JsonTextPatch::ParseValue(std::size_t at, const std::string& pointer, int depth) {
    if (depth > kMaxDepth) Fail(at, "nested too deep");
    if (at >= text_.size()) Fail(at, "a value is missing");
    Span span;
    span.begin = at;
    const char c = text_[at];
    // Returns the offset after the closing quote. The text is collected only when value is not
    // null, which is the case for keys. The character after a backslash is stepped over with it,
    // so an escaped quote does not end the string.
    const auto scanString = [this](std::size_t i, std::string* value) {
        ++i;  // the opening quote
        while (i < text_.size() && text_[i] != '"') {
            if (text_[i] == '\\') {
                ++i;
                if (value != nullptr && i < text_.size()) {
                    const char e = text_[i];
                    *value += e == 'n' ? '\n' : e == 't' ? '\t' : e;  // keys are plain names
                }
            } else if (value != nullptr) {
                *value += text_[i];
            }
            ++i;
        }
        if (i >= text_.size()) Fail(i, "a string does not end");
        return i + 1;
    };
    std::size_t i = at;
    if (c == '{') {
        span.kind = '{';
        i = SkipSpace(i + 1);
        if (i < text_.size() && text_[i] == '}') {
            ++i;
        } else {
            for (;;) {
                // Also refuses a comma directly before the closing brace, since a key must follow
                // it.
                if (i >= text_.size() || text_[i] != '"') Fail(i, "expected a key");
                std::string key;
                i = SkipSpace(scanString(i, &key));
                if (i >= text_.size() || text_[i] != ':') Fail(i, "expected ':'");
                i = SkipSpace(ParseValue(SkipSpace(i + 1), pointer + "/" + Escape(key), depth + 1));
                span.keys.push_back(key);
                if (i < text_.size() && text_[i] == ',') {
                    i = SkipSpace(i + 1);
                    continue;
                }
                if (i >= text_.size() || text_[i] != '}') Fail(i, "expected ',' or '}'");
                ++i;
                break;
            }
        }
    } else if (c == '[') {
        span.kind = '[';
        i = SkipSpace(i + 1);
        if (i < text_.size() && text_[i] == ']') {
            ++i;
        } else {
            for (std::size_t index = 0;; ++index) {
                i = SkipSpace(ParseValue(i, pointer + "/" + std::to_string(index), depth + 1));
                // Indexes are kept as text, so the pointer of the last element can be built from
                // keys.back(), just like that of an object's last member.
                span.keys.push_back(std::to_string(index));
                if (i < text_.size() && text_[i] == ',') {
                    i = SkipSpace(i + 1);
                    continue;
                }
                if (i >= text_.size() || text_[i] != ']') Fail(i, "expected ',' or ']'");
                ++i;
                break;
            }
        }
    } else if (c == '"') {
        span.kind = 'v';
        i = scanString(i, nullptr);
    } else {
        span.kind = 'v';
        while (i < text_.size() && std::string(",]} \t\r\n").find(text_[i]) == std::string::npos) ++i;
        // No character was taken, as for the closing bracket in "[1,]".
        if (i == at) Fail(at, "a value is missing");
    }
    span.end = i;
    // Stored after the nested values, once the end is known. For a repeated key the range of its
    // last value remains.
    spans_[pointer] = std::move(span);
    return i;
}

std::size_t JsonTextPatch::LineStart(std::size_t at) const {
    while (at > 0 && text_[at - 1] != '\n') --at;
    return at;
}

std::string JsonTextPatch::IndentAt(std::size_t at) const {
    const std::size_t start = LineStart(at);
    std::size_t end = start;
    while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t')) ++end;
    return text_.substr(start, end - start);
}

// True when no newline lies between the two offsets, in whichever order they are given.
bool JsonTextPatch::SameLine(std::size_t a, std::size_t b) const {
    if (a > b) std::swap(a, b);
    return std::find(text_.begin() + static_cast<std::ptrdiff_t>(a),
                     text_.begin() + static_cast<std::ptrdiff_t>(b),
                     '\n') == text_.begin() + static_cast<std::ptrdiff_t>(b);
}

// The items are inserted as they stand, so each must already be valid JSON text. Throws
// std::invalid_argument when the pointer does not name an object or the member exists but is not
// an array.
void JsonTextPatch::AppendToArrayMember(const std::string& objectPointer, const std::string& member,
                                        const std::vector<std::string>& items) {
    if (items.empty()) return;
    const auto object = spans_.find(objectPointer);
    if (object == spans_.end() || object->second.kind != '{')
        throw std::invalid_argument("'" + objectPointer + "' is not an object of the file");
    const Span& node = object->second;
    const auto array = spans_.find(objectPointer + "/" + Escape(member));
    if (array != spans_.end()) {
        const Span& list = array->second;
        if (list.kind != '[') throw std::invalid_argument(objectPointer + "/" + member + " is not an array");
        std::string text;
        if (list.keys.empty()) {
            // "[]" becomes "[a, b]".
            for (std::size_t k = 0; k < items.size(); ++k) text += (k > 0 ? ", " : "") + items[k];
            inserts_.push_back({list.begin + 1, text});
            return;
        }
        const Span& last = spans_.at(objectPointer + "/" + Escape(member) + "/" + list.keys.back());
        // One item a line when the list is written so, else on the same line.
        const bool ownLines = !SameLine(list.begin, last.begin);
        for (const std::string& item : items)
            text += ownLines ? ",\n" + IndentAt(last.begin) + item : ", " + item;
        // Placed right behind the last item, ahead of any line break before the bracket: appending
        // 3 to [1, 2] inserts ", 3" and gives [1, 2, 3].
        inserts_.push_back({last.end, text});
        return;
    }
    std::string list = "[";
    for (std::size_t k = 0; k < items.size(); ++k) list += (k > 0 ? ", " : "") + items[k];
    list += "]";
    if (node.keys.empty()) {
        // An empty object has no member to follow, so no comma is written: {} becomes { "member":
        // [a] }.
        inserts_.push_back({node.begin + 1, " \"" + member + "\": " + list + " "});
        return;
    }
    const Span& lastValue = spans_.at(objectPointer + "/" + Escape(node.keys.back()));
    // When the last value starts on another line than the opening brace, the members are taken to
    // have lines of their own.
    const bool ownLines = !SameLine(node.begin, lastValue.begin);
    // The last member's key starts its line when members have lines of their own.
    const std::string indent = IndentAt(lastValue.begin);
    inserts_.push_back({lastValue.end, ownLines ? ",\n" + indent + "\"" + member + "\": " + list
                                                : ", \"" + member + "\": " + list});
}

std::string JsonTextPatch::Result() const {
    // At one place, the later edit goes in first so that the earlier one ends up before it.
    std::vector<Insert> sorted(inserts_.rbegin(), inserts_.rend());
    // Going from the highest offset down keeps the lower offsets valid while the text grows. The
    // sort must be stable to keep the reversed order at equal offsets: with A queued before B at
    // offset 10, B goes in first and A is then put in front of it, giving AB.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Insert& a, const Insert& b) { return a.at > b.at; });
    std::string out = text_;
    for (const Insert& insert : sorted) out.insert(insert.at, insert.text);
    return out;
}

}  // namespace author
