/*
 * Looks up a configuration asset for a type known only at run time, and answers asynchronous
 * requests by doing the same load at once. The shortened path in a request is only reported; the
 * asset comes from the file with the full type name.
 */
#include "game/core/configuration.h"

#include "engine/content/registry.h"

Configuration* Configuration::Load(const std::type_info& type) {
    const std::string path = FilePathFor(eng::Registry::Instance().TypeNameOf(type));
    if (!eng::Resources::Exists(path)) return nullptr;
    auto* asset = dynamic_cast<Configuration*>(eng::Resources::Load<eng::Asset>(path));
    // The cast also accepts a derived class, so the typeid comparison narrows the match to exactly
    // the requested type.
    return asset != nullptr && typeid(*asset) == type ? asset : nullptr;
}

std::string Configuration::AsyncPathFor(const std::string& typeName) {
    std::string stripped = typeName;
    const std::string word = "Configuration";
    // Removes every occurrence: "GUIConfiguration" gives "_Configuration/GUI".
    for (std::size_t at = stripped.find(word); at != std::string::npos; at = stripped.find(word)) {
        stripped.erase(at, word.size());
    }
    return std::string(kFolder) + "/" + stripped;
}

Configuration::LoadRequest Configuration::LoadAsyncByName(const std::string& typeName,
                                                          const std::type_info& type) {
    LoadRequest request;
    request.path = AsyncPathFor(typeName);
    request.asset = Load(type);
    return request;
}
