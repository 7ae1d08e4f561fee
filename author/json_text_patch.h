#pragma once
// Edits to a JSON file that keep the rest of its text as it was: its key order, spacing and line
// breaks, so that a diff shows only what changed. The places of the file's values come from one
// scan (JsonLayout); edits are spliced in where a person would type them, additions indented
// like their neighbours. Every command that writes content in place edits through this.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "author/json_layout.h"

namespace author {

class JsonTextPatch {
public:
    // Throws std::invalid_argument ("line L: reason") when the text is not JSON.
    explicit JsonTextPatch(std::string text);

    const std::string& text() const { return text_; }
    const JsonPlace& root() const { return layout_->root(); }
    // The value at a JSON pointer ("" the root, "/children/0"), or null.
    const JsonPlace* Find(const std::string& pointer) const;

    // Appends `items` (each the text of one JSON value) to the array `member` of the object at
    // `objectPointer`, creating the member after the object's last one when it is missing.
    // Throws std::invalid_argument when the pointer names no object or the member is no array.
    void AppendToArrayMember(const std::string& objectPointer, const std::string& member,
                             const std::vector<std::string>& items);

    // Writes `key` (a plain name, quoted here) in place of the key of `member`.
    void RenameKey(const JsonPlace::Member& member, const std::string& key);
    // Writes `json` (the text of one value) in place of `place`.
    void ReplaceValue(const JsonPlace& place, const std::string& json);
    // Writes `text` in place of the bytes [begin, end) of the original text.
    void Splice(std::size_t begin, std::size_t end, std::string text);

    bool Changed() const { return !edits_.empty(); }
    // The text with every edit applied.
    std::string Result() const;

private:
    struct Edit {
        std::size_t begin;  // [begin, end) of the original text is replaced by `text`
        std::size_t end;
        std::string text;
    };

    std::size_t LineStart(std::size_t at) const;
    std::string IndentAt(std::size_t at) const;
    bool SameLine(std::size_t a, std::size_t b) const;

    std::string text_;
    std::unique_ptr<JsonLayout> layout_;
    std::vector<Edit> edits_;
};

}  // namespace author
