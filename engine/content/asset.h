#pragma once
// Data assets: typed records loaded from JSON files of the content folder (configuration
// assets, level records). Owned by Resources; hold them as Ref<T>.
#include <string>

#include "engine/content/load_context.h"
#include "engine/core/ref.h"

namespace eng {

class Asset : public Trackable {
public:
    ~Asset() override = default;
    // The file it was loaded from, relative to the content folder.
    const std::string& assetPath() const { return assetPath_; }

    // Called once every field of the file has loaded, before the asset is cached: checks that
    // need the whole record (a name that must match another field) fail here with ctx.Fail, and
    // the file is refused like any other that does not load.
    virtual void OnLoaded(const LoadContext& /*file*/) {}

private:
    friend class Resources;
    std::string assetPath_;
};

// A field that names an object template file (a template): checked to exist when the field
// loads, built with SpawnTemplate (engine/content/spawn.h) when used.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
};

}  // namespace eng
