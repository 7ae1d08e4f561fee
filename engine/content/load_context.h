#pragma once
// Where a value being loaded sits (file and JSON pointer), and the hooks a field codec needs:
// deferring work until the whole object tree exists, and resolving template-relative paths.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content_error.h"

namespace eng {

class SceneObject;

struct LoadContext {
    std::string file;   // relative to the content folder
    std::string place;  // JSON pointer of the value being loaded
    // Resolves a path relative to the current template root; nullptr in asset files, where
    // scene references make no sense.
    std::function<SceneObject*(const std::string& path)> resolvePath;
    // Work to run after the whole tree is built (reference fields); owned by the builder.
    std::vector<std::function<void()>>* deferred = nullptr;

    [[noreturn]] void Fail(const std::string& reason) const { throw ContentError(file, place, reason); }

    // A context for a nested value: place + "/" + key.
    LoadContext At(const std::string& key) const {
        LoadContext nested = *this;
        nested.place = place + "/" + key;
        return nested;
    }
    LoadContext At(std::size_t index) const { return At(std::to_string(index)); }
};

}  // namespace eng
