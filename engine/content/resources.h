#pragma once
// The resources folder (Application::contentPath()): JSON files read once and cached, and the
// data assets made from them.
//
// Files and assets are cached per World (the current one, World::Current()) and live until
// UnloadAll() or the end of that world, so each test and each run starts from the files. Callers hold Ref<T>,
// which reads empty after an unload; the configuration accessors then load again.
//
// An asset file is a JSON object with its registered "type" and its fields:
//   { "type": "Palette", "colors": [[1, 0.8, 0.2, 1], [0.2, 0.4, 1, 1]] }
// (a registered asset type, here a made-up one, and its fields).
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/content/asset.h"
#include "engine/content/load_context.h"

namespace eng {

class Resources {
public:
    // The asset in `path` (relative to the content folder); throws ContentError when the file
    // does not load or holds another type. `from` names the place that asked, for errors.
    template <typename T>
    static T* Load(const std::string& path, const LoadContext& from) {
        Asset* asset = LoadAsset(path, from);
        T* typed = dynamic_cast<T*>(asset);
        if (typed == nullptr) from.Fail("'" + path + "' is not a " + TypeNameFor(typeid(T)) + " asset");
        return typed;
    }
    template <typename T>
    static T* Load(const std::string& path) {
        return Load<T>(path, LoadContext{path, "", nullptr, nullptr});
    }

    // Every asset of type T in `folder`, in file-name order (files of other types are loaded
    // and cached too). Throws ContentError when any file of the folder does not load.
    template <typename T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> found;
        for (Asset* asset : LoadFolder(folder)) {
            if (T* typed = dynamic_cast<T*>(asset)) found.push_back(typed);
        }
        return found;
    }

    static void UnloadAll();

    // Parsed JSON of a content file, cached. Throws ContentError (file, place of the syntax
    // error, reason) when missing or malformed.
    static const nlohmann::json& ReadJson(const std::string& path);
    // The same, read afresh and not cached: for process-wide tables (the layer names) that
    // outlive any one world.
    static nlohmann::json ParseFile(const std::string& path);
    // A content file larger than this is refused in one line before it is read (the biggest
    // file we ship is about 50 KB).
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
    // The file's full path; throws ContentError for paths that leave the content folder.
    static std::string FullPath(const std::string& path, const LoadContext& from);
    static bool Exists(const std::string& path);

private:
    static Asset* LoadAsset(const std::string& path, const LoadContext& from);
    static std::vector<Asset*> LoadFolder(const std::string& folder);
    static std::string TypeNameFor(const std::type_info& type);
};

}  // namespace eng
