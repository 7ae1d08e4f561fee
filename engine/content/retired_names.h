#pragma once
// Names content files once used and no longer may: field names of components, keys of the
// structs inside them, enum values and layer names, each with the name that replaced it. The
// loader refuses an old name like any unknown one, but says what it became and that
// `tidyplot-author migrate` converts a folder; the migrate command rewrites files by this table.
#include <span>
#include <string>
#include <string_view>

namespace eng {

struct RetiredName {
    // Where the name stood: a component type ("RigidBody"), a struct inside one by its current
    // key ("ParticleSystem/emitter"), the values of an enum field ("RigidBody/locks="), the
    // values of a key wherever it stands ("property=", an animation track's property), or
    // "layer" for a layer's name.
    std::string_view owner;
    std::string_view oldName;
    std::string_view newName;
};

std::span<const RetiredName> RetiredNames();

// The name that replaced `name` at `owner`, or empty when it is no old name there.
std::string_view RenamedTo(std::string_view owner, std::string_view name);

// For an error about `name` at `owner`: "; it is now 'new' (tidyplot-author migrate DIR converts
// a content folder)", or empty when it is no old name.
std::string RetiredNameHint(std::string_view owner, std::string_view name);

// The same for a value of an enum field that is no member: the hint of any enum's old value.
std::string RetiredValueHint(std::string_view value);

}  // namespace eng
