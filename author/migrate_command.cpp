/*
 * Renames retired names in a folder of JSON content. RunMigrateCommand parses the arguments,
 * gathers the .json files and passes each text through MigrateText. There a Migration walks the
 * values of a JsonTextPatch, builds owner strings, looks names up with eng::RenamedTo and records
 * edits. The edits are applied only after the walk, so the places being walked keep matching the
 * original text. A file that fails is counted and the run goes on with the next.
 */
#include "author/migrate_command.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "author/json_text_patch.h"
#include "engine/content/retired_names.h"
#include "engine/platform/file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: tidyplot-author migrate DIR [--only OWNER,...] [--check]";

class Migration {
public:
    Migration(author::JsonTextPatch& patch, const std::vector<std::string>& only)
        : patch_(patch), only_(only) {}

    // Visits values depth first, and may look one string up under several owners: in
    // {"type":"A","k":"v"}, "v" is tried as "A/k=", then "k=", then "layer".
    void Walk(const JsonPlace& place) {
        if (place.kind == JsonPlace::Kind::String) {
            RenameValue("layer", place);  // a layer's name, wherever it stands
            return;
        }
        for (const JsonPlace* element : place.elements) Walk(*element);
        if (place.kind != JsonPlace::Kind::Object) return;
        const JsonPlace* type = place.Find("type");
        if (type != nullptr && type->kind == JsonPlace::Kind::String) RenameMembers(type->string, place);
        for (const JsonPlace::Member& member : place.members) {
            // This key is the one in the original text, even when RenameMembers has just recorded
            // a new name for it.
            RenameValue(member.key + "=", *member.value);  // values of that key anywhere
            Walk(*member.value);
        }
    }

    int renamed() const { return renamed_; }

private:
    bool Allowed(std::string_view owner) const {
        if (only_.empty()) return true;
        // --only lists bare owners, so the path is cut off first: "RigidBody/a=" is checked as
        // "RigidBody", while "layer" has no separator and stays whole.
        const std::string_view head = owner.substr(0, owner.find_first_of("/="));
        return std::find(only_.begin(), only_.end(), head) != only_.end();
    }
    std::string_view Renamed(std::string_view owner, std::string_view name) const {
        return Allowed(owner) ? eng::RenamedTo(owner, name) : std::string_view{};
    }
    void RenameValue(const std::string& owner, const JsonPlace& place) {
        if (place.kind != JsonPlace::Kind::String) return;
        const std::string_view now = Renamed(owner, place.string);
        if (now.empty()) return;
        // ReplaceValue takes JSON text, so dump() adds the quotes and escapes; RenameKey takes the
        // plain name and quotes it itself.
        patch_.ReplaceValue(place, nlohmann::json(std::string(now)).dump());
        ++renamed_;
    }
    // The members of an object of `owner` (a component, or a struct inside one), and the
    // structs and enum values under them, by each member's current name.
    void RenameMembers(const std::string& owner, const JsonPlace& object) {
        for (const JsonPlace::Member& member : object.members) {
            std::string key = member.key;
            if (const std::string_view now = Renamed(owner, key); !now.empty()) {
                patch_.RenameKey(member, std::string(now));
                key = now;
                ++renamed_;
            }
            const std::string inner = owner + "/" + key;
            // Descends one level only. For owner "A" the first slash of "A/b" is at 1, the owner's
            // length, so its object is entered; for owner "A/b" the first slash of "A/b/c" is
            // still at 1, not 3, and the descent stops.
            if (member.value->kind == JsonPlace::Kind::Object && inner.find('/') == owner.size())
                RenameMembers(inner, *member.value);
            RenameValue(inner + "=", *member.value);
        }
    }

    // Both references are borrowed, so the patch and the list must outlive the walk.
    author::JsonTextPatch& patch_;
    const std::vector<std::string>& only_;
    int renamed_ = 0;
};

// Empty items are dropped: "a,,b" gives {"a", "b"} and "," gives nothing. The last item ends at
// list.size(), after which `at` passes the size and the loop stops.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) items.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return items;
}

}  // namespace

MigratedText MigrateText(const std::string& text, const std::vector<std::string>& only) {
    author::JsonTextPatch patch(text);
    Migration migration(patch, only);
    migration.Walk(patch.root());
    return {patch.Result(), migration.renamed()};
}

int RunMigrateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string dir;
    std::vector<std::string> only;
    bool check = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--only") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw std::invalid_argument("--only needs a value");
            only = SplitList(args[++i]);
            // An empty list means every owner, so `--only ,` must be refused here or it would lift
            // the limit it was meant to set.
            if (only.empty()) throw std::invalid_argument("--only needs a value");
        } else if (a.rfind("--", 0) == 0 || !dir.empty()) {
            throw std::invalid_argument("unknown argument '" + a + "' of migrate; " + kUsage);
        } else {
            dir = a;
        }
    }
    if (dir.empty()) throw std::invalid_argument(std::string("migrate needs a content folder; ") + kUsage);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::invalid_argument("'" + dir + "' is not a folder");

    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows a link to its target, so links need the separate test. The
        // extension must match in case too.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    if (ec) throw std::invalid_argument("'" + dir + "' cannot be read: " + ec.message());
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    int changedFiles = 0;
    int renamed = 0;
    int failures = 0;
    for (const fs::path& path : files) {
        const std::string name = path.lexically_relative(dir).generic_string();
        const std::optional<std::string> text = eng::ReadTextFile(path.string());
        if (!text) {
            err << name << ": cannot be read\n";
            ++failures;
            continue;
        }
        MigratedText migrated;
        try {
            migrated = MigrateText(*text, only);
        } catch (const std::invalid_argument& e) {
            err << name << ": " << e.what() << "; left as it is\n";
            ++failures;
            continue;
        }
        // Each counted rename goes with one recorded edit, so zero means the text is unchanged and
        // needs no write.
        if (migrated.renamed == 0) continue;
        ++changedFiles;
        renamed += migrated.renamed;
        out << name << ": " << migrated.renamed << (migrated.renamed == 1 ? " name" : " names")
            << (check ? " to rename\n" : " renamed\n");
        if (check) continue;
        try {
            eng::WriteTextFileAtomic(path.string(), migrated.text);
        } catch (const std::exception& e) {
            err << name << ": not written: " << e.what() << "\n";
            ++failures;
        }
    }
    out << dir << ": " << files.size() << " files, " << changedFiles
        << (check ? " would change, " : " changed, ") << renamed << (renamed == 1 ? " name" : " names")
        << (check ? " to rename" : " renamed")
        << (failures > 0 ? ", " + std::to_string(failures) + " left alone" : "") << "\n";
    // The whole condition before the question mark decides: two files to change give 1 under
    // --check but 0 after a normal run without failures.
    return failures > 0 || (check && changedFiles > 0) ? 1 : 0;
}
