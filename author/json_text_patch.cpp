/*
 * Edits JSON text without reformatting it, by queueing replacements against the original text and
 * applying them together. The constructor scans the text once into a layout of positions, on which
 * lookups and edits are based. The edit methods change neither the text nor the layout, so a later
 * lookup does not see an earlier edit. Result then builds the new text from the queue.
 */
#include "author/json_text_patch.h"

#include <algorithm>

namespace author {
namespace {

// A JSON pointer's reference tokens, "~1" and "~0" decoded.
std::vector<std::string> Tokens(const std::string& pointer) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        const std::size_t next = std::min(pointer.find('/', at + 1), pointer.size());
        std::string token;
        for (std::size_t i = at + 1; i < next; ++i) {
            if (pointer[i] == '~' && i + 1 < next) {
                // One pass decodes both escapes, so ~01 becomes ~1 and not a slash: the ~0 gives
                // ~, and the 1 after it is plain text.
                token += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                token += pointer[i];
            }
        }
        tokens.push_back(std::move(token));
        at = next;
    }
    return tokens;
}

}  // namespace

JsonTextPatch::JsonTextPatch(std::string text) : text_(std::move(text)) {
    try {
        layout_ = std::make_unique<JsonLayout>(text_);
    } catch (const std::runtime_error& e) {
        // "offset N: reason" from the scan, told as the line a person finds it on.
        const std::string what = e.what();
        std::size_t offset = 0;
        std::size_t colon = what.find(": ");
        try {
            offset = std::stoul(what.substr(7, colon - 7));
        } catch (const std::exception&) {
            colon = std::string::npos;
        }
        offset = std::min(offset, text_.size());
        const auto line =
            std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1;
        throw std::invalid_argument("line " + std::to_string(line) + ": " +
                                    (colon == std::string::npos ? what : what.substr(colon + 2)));
    }
}

// Returns null when a step leads nowhere. The place belongs to the layout, so it is valid only as
// long as this patch.
const JsonPlace* JsonTextPatch::Find(const std::string& pointer) const {
    const JsonPlace* place = &layout_->root();
    for (const std::string& token : Tokens(pointer)) {
        if (place->kind == JsonPlace::Kind::Object) {
            place = place->Find(token);
        } else if (place->kind == JsonPlace::Kind::Array && !token.empty() &&
                   std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            // Only digits reach this point; a token such as -1 or name ends the search with null
            // instead of reaching stoul.
            const std::size_t index = std::stoul(token);
            place = index < place->elements.size() ? place->elements[index] : nullptr;
        } else {
            place = nullptr;
        }
        if (place == nullptr) return nullptr;
    }
    return place;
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

bool JsonTextPatch::SameLine(std::size_t a, std::size_t b) const {
    if (a > b) std::swap(a, b);
    return std::find(text_.begin() + static_cast<std::ptrdiff_t>(a),
                     text_.begin() + static_cast<std::ptrdiff_t>(b),
                     '\n') == text_.begin() + static_cast<std::ptrdiff_t>(b);
}

// All items for one array belong in a single call. A second call would still see the original
// layout, so for a missing or empty array it would not join onto what the first one queued.
void JsonTextPatch::AppendToArrayMember(const std::string& objectPointer, const std::string& member,
                                        const std::vector<std::string>& items) {
    if (items.empty()) return;
    const JsonPlace* node = Find(objectPointer);
    if (node == nullptr || node->kind != JsonPlace::Kind::Object)
        throw std::invalid_argument("'" + objectPointer + "' is not an object of the file");
    if (const JsonPlace* list = node->Find(member)) {
        if (list->kind != JsonPlace::Kind::Array)
            throw std::invalid_argument(objectPointer + "/" + member + " is not an array");
        std::string text;
        if (list->elements.empty()) {
            // "[]" becomes "[a, b]".
            for (std::size_t k = 0; k < items.size(); ++k) text += (k > 0 ? ", " : "") + items[k];
            edits_.push_back({list->begin + 1, list->begin + 1, text});
            return;
        }
        // Inserting at the end of the last element leaves the line break and closing bracket after
        // it as they were, so only a comma, the spacing and the item are new.
        const JsonPlace& last = *list->elements.back();
        // One item a line when the list is written so, else on the same line.
        const bool ownLines = !SameLine(list->begin, last.begin);
        for (const std::string& item : items)
            text += ownLines ? ",\n" + IndentAt(last.begin) + item : ", " + item;
        edits_.push_back({last.end, last.end, text});
        return;
    }
    std::string list = "[";
    for (std::size_t k = 0; k < items.size(); ++k) list += (k > 0 ? ", " : "") + items[k];
    list += "]";
    if (node->members.empty()) {
        edits_.push_back({node->begin + 1, node->begin + 1, " \"" + member + "\": " + list + " "});
        return;
    }
    const JsonPlace& lastValue = *node->members.back().value;
    const bool ownLines = !SameLine(node->begin, lastValue.begin);
    // The last member's key starts its line when members have lines of their own.
    const std::string indent = IndentAt(lastValue.begin);
    const std::string text =
        ownLines ? ",\n" + indent + "\"" + member + "\": " + list : ", \"" + member + "\": " + list;
    edits_.push_back({lastValue.end, lastValue.end, text});
}

void JsonTextPatch::RenameKey(const JsonPlace::Member& member, const std::string& key) {
    // The key's text runs from its opening quote to the closing one before the colon.
    std::size_t end = member.keyBegin + 1;
    while (end < text_.size() && text_[end] != '"') end += text_[end] == '\\' ? 2 : 1;
    // The range takes in both quotes, since dump writes the new key with its own quotes and
    // escapes.
    edits_.push_back({member.keyBegin, end + 1, nlohmann::json(key).dump()});
}

void JsonTextPatch::ReplaceValue(const JsonPlace& place, const std::string& json) {
    edits_.push_back({place.begin, place.end, json});
}

// Both offsets count in the original text, whatever has been queued before.
void JsonTextPatch::Splice(std::size_t begin, std::size_t end, std::string text) {
    edits_.push_back({begin, end, std::move(text)});
}

// Queued ranges must not overlap, since a replacement further back would already have changed the
// text that an earlier range counts on.
std::string JsonTextPatch::Result() const {
    // From the end of the text backwards, so that earlier places stay where they were; at one
    // place, the later edit goes in first so that the earlier one ends up before it.
    std::vector<Edit> sorted(edits_.rbegin(), edits_.rend());
    // Two insertions A and B at offset 10 are reversed to B, A and the stable sort keeps that, so
    // B goes in first and A lands before it.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    std::string out = text_;
    for (const Edit& edit : sorted) out.replace(edit.begin, edit.end - edit.begin, edit.text);
    return out;
}

}  // namespace author
