#pragma once
// tidyplot-author migrate DIR [--only OWNER,...] [--check]
//
// Rewrites the content files under DIR (every .json file, recursively; links are not followed)
// from names content once used to the names it uses now (engine/content/retired_names.h):
// field names of components, keys of the structs inside them, enum values and layer names. Only
// those names change: every other byte of a file, its layout included, stays as it was, and a
// file with nothing to rename is not written. A second run changes nothing.
//
// --only limits the run to the names of some owners: component types (RigidBody, UiRect, ...)
// and "layer" for layer names. --check writes nothing and exits 1 when a file would change.
// A file that is not JSON is named with its line and left alone (exit 1 at the end); bad
// arguments exit 2.
#include <ostream>
#include <string>
#include <vector>

int RunMigrateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The migrated text of one file, and how many names it renamed; throws std::invalid_argument
// ("line L: reason") when the text is not JSON. `only` empty: every owner.
struct MigratedText {
    std::string text;
    int renamed = 0;
};
MigratedText MigrateText(const std::string& text, const std::vector<std::string>& only);
