#pragma once
// Where a value being loaded sits (file and JSON pointer), and the hooks a field codec needs:
// deferring work until the whole object tree exists, and resolving template-relative paths.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/content_error.h"

namespace eng {

class Component;
class SceneObject;
struct LoadContext;

// A reference field's target, as a check without objects sees it (ContentCheck): the path and
// what the object there must hold.
struct ReferenceRequest {
    std::string path;
    // Whether a component is what the field needs; empty when the object itself is enough.
    std::function<bool(const Component&)> accepts;
    std::string componentName;  // for the message when no component of the object passes
};

// Set (LoadContext::reach) while content is checked without being built: the codecs report
// what a value reaches instead of resolving it. Owned by the check, which outlives the load.
class ContentReach {
public:
    virtual ~ContentReach() = default;
    virtual void Template(const std::string& path, const LoadContext& at) = 0;
    virtual void Asset(const std::string& path, const LoadContext& at) = 0;
    // Judged once the file's whole tree is known; a failure is reported at `at`.
    virtual void Reference(ReferenceRequest request, const LoadContext& at) = 0;
};

struct LoadContext {
    std::string file;   // relative to the content folder
    std::string place;  // JSON pointer of the value being loaded
    // Resolves a path relative to the current template root; nullptr in asset files, where
    // scene references make no sense.
    std::function<SceneObject*(const std::string& path)> resolvePath;
    // Work to run after the whole tree is built (reference fields); owned by the builder.
    std::vector<std::function<void()>>* deferred = nullptr;
    // Checking instead of building (see ContentReach); nullptr while building.
    ContentReach* reach = nullptr;

    [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file, place, reason); }

    // A context for a nested value: the pointer one step down, with '~' and '/' in `key`
    // escaped as JSON pointers spell them ("~0", "~1").
    // Appended by hand rather than through a parsed pointer: every field of every file loaded
    // takes a context, so this is on the start-up's path.
    LoadContext At(const std::string& key) const {
        LoadContext nested = *this;
        nested.place.reserve(place.size() + key.size() + 1);
        nested.place += '/';
        for (const char c : key) {
            if (c == '~') {
                nested.place += "~0";
            } else if (c == '/') {
                nested.place += "~1";
            } else {
                nested.place += c;
            }
        }
        return nested;
    }
    LoadContext At(std::size_t index) const { return At(std::to_string(index)); }
};

}  // namespace eng
