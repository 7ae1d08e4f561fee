#include "engine/content/resources.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/content/registry.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

// The running world's files and assets: a module of the World, so they go when it ends and the
// next world reads the files again.
struct Cache : WorldModule {
    explicit Cache(World& /*world*/) {}
    std::map<std::string, nlohmann::json> json;
    std::map<std::string, std::unique_ptr<Asset>> assets;
    std::vector<std::string> loading;  // asset files being loaded, to report cycles
    // Whether each path asked about leaves the content folder: following links costs a system
    // call per path component, and the same few files are asked about again and again.
    std::map<std::string, bool> leaves;
    std::map<std::string, std::filesystem::path> folders;  // resolved, by content path and folder
};

Cache& TheCache() { return World::Current().GetModule<Cache>(); }

// Whether `resolved` (links followed) lies outside `folder` (also resolved).
bool Outside(const std::filesystem::path& folder, const std::filesystem::path& resolved) {
    const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    return end != folder.end();
}

// `folders` (when given) keeps each folder resolved once: following links costs a system call per
// component of a path, and every file of a folder shares the folder's. The file's own name is
// looked at for each file, and followed only when it is a link.
bool LeavesFolderUncached(const std::string& path, std::map<std::string, std::filesystem::path>* folders) {
    // A NUL would end the name early for the system: never a file of the folder.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return true;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part == "..") return true;
    }
    // The text stays inside; so must what it names once links are followed.
    std::error_code error;
    const auto resolve = [&](const std::string& key, const std::filesystem::path& p, bool& failed) {
        if (folders != nullptr) {
            if (auto it = folders->find(key); it != folders->end()) return it->second;
        }
        std::filesystem::path r = std::filesystem::weakly_canonical(p, error);
        failed = static_cast<bool>(error);
        if (!failed && folders != nullptr) folders->emplace(key, r);
        return r;
    };
    bool failed = false;
    const std::string& content = Application::contentPath();
    const std::filesystem::path folder = resolve(content, content, failed);
    if (failed) return true;
    const std::size_t slash = path.rfind('/');
    const std::filesystem::path under =
        slash == std::string::npos
            ? folder
            : resolve(content + '\n' + path.substr(0, slash), folder / path.substr(0, slash), failed);
    if (failed || Outside(folder, under)) return true;
    const std::filesystem::path file = under / path.substr(slash == std::string::npos ? 0 : slash + 1);
    const auto status = std::filesystem::symlink_status(file, error);
    if (error || !std::filesystem::is_symlink(status))
        return false;  // missing, or a plain name in its folder
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    return error || Outside(folder, target);
}

bool LeavesFolder(const std::string& path) {
    World* world = World::CurrentOrNull();
    if (world == nullptr) return LeavesFolderUncached(path, nullptr);
    Cache& cache = world->GetModule<Cache>();
    const std::string key = Application::contentPath() + '\n' + path;
    if (auto it = cache.leaves.find(key); it != cache.leaves.end()) return it->second;
    return cache.leaves.emplace(key, LeavesFolderUncached(path, &cache.folders)).first->second;
}

// "at line 3, column 7" from nlohmann's byte offset.
std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The JSON pointer of the place where parsing `text` stops (a number out of range, say), found
// by parsing it again while following the keys and indices.
std::string PointerOfFailure(const std::string& text) {
    struct Level {
        bool array;
        std::size_t index;
        std::string key;
    };
    std::vector<Level> stack;
    using Event = nlohmann::json::parse_event_t;
    const auto follow = [&stack](int /*depth*/, Event event, nlohmann::json& parsed) {
        switch (event) {
            case Event::object_start:
                stack.push_back({false, 0, ""});
                break;
            case Event::array_start:
                stack.push_back({true, 0, ""});
                break;
            case Event::key:
                stack.back().key = parsed.get<std::string>();
                break;
            case Event::object_end:
            case Event::array_end:
                stack.pop_back();
                [[fallthrough]];
            case Event::value:
                if (!stack.empty() && stack.back().array) ++stack.back().index;
                break;
        }
        return true;
    };
    try {
        const nlohmann::json ignored = nlohmann::json::parse(text, follow);
    } catch (const nlohmann::json::exception&) {
    }
    nlohmann::json::json_pointer pointer;
    for (const Level& level : stack) pointer = level.array ? pointer / level.index : pointer / level.key;
    return pointer.to_string();
}

}  // namespace

std::string Resources::FullPath(const std::string& path, const LoadContext& from) {
    if (path.find('\0') != std::string::npos) from.Fail("a file name holds no NUL character");
    if (LeavesFolder(path)) {
        from.Fail("'" + path + "' must be a relative path inside the content folder (links included)");
    }
    return Application::contentPath() + "/" + path;
}

// Answers false for a directory and for a path that leaves the folder, and does not throw for
// either.
bool Resources::Exists(const std::string& path) {
    if (LeavesFolder(path)) return false;
    std::error_code ignored;
    return std::filesystem::is_regular_file(Application::contentPath() + "/" + path, ignored);
}

const nlohmann::json& Resources::ReadJson(const std::string& path) {
    Cache& cache = TheCache();
    if (auto it = cache.json.find(path); it != cache.json.end()) return it->second;
    // ParseFile runs before the insertion, so a file that fails is not cached and is tried again
    // next time. Map entries do not move, so the returned reference survives later reads, which
    // nested includes and assets depend on.
    return cache.json.emplace(path, ParseFile(path)).first->second;
}

nlohmann::json Resources::ParseFile(const std::string& path) {
    const std::string full = FullPath(path, LoadContext{path, "", nullptr, nullptr});
    std::error_code kind;
    if (std::filesystem::exists(full, kind) && !std::filesystem::is_regular_file(full, kind)) {
        throw ContentError(path, "", "cannot read " + full + ": not a regular file");
    }
    // Read whole, refused past the limit before it is held, and a read that fails is said to
    // fail rather than parsed as the text that came before it.
    std::string text;
    try {
        std::optional<std::string> read = ReadTextFile(full, kMaxFileBytes);
        if (!read) throw ContentError(path, "", "cannot open " + full + ": " + std::strerror(ENOENT));
        text = std::move(*read);
    } catch (const std::filesystem::filesystem_error& e) {
        if (e.code() == std::errc::file_too_large) {
            throw ContentError(path, "",
                               full + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
        }
        throw ContentError(path, "", "cannot read " + full + ": " + e.code().message());
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string reason = e.what();
        // Drop the library's prefix and its own position (ours names the line and column); keep
        // its description of what was wrong.
        if (auto colon = reason.find("parse error"); colon != std::string::npos)
            reason = reason.substr(colon);
        if (auto at = reason.find(" at line "); at != std::string::npos) {
            if (auto colon = reason.find(": ", at); colon != std::string::npos) reason.erase(at, colon - at);
        }
        throw ContentError(path, LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1), reason);
    } catch (const nlohmann::json::exception& e) {
        // A number that no type holds (1e400): the library names no position, so find it.
        std::string reason = e.what();
        if (auto bracket = reason.find("] "); bracket != std::string::npos)
            reason = reason.substr(bracket + 2);
        throw ContentError(path, PointerOfFailure(text), reason);
    }
}

Asset* Resources::LoadAsset(const std::string& path, const LoadContext& from) {
    Cache& cache = TheCache();
    if (auto it = cache.assets.find(path); it != cache.assets.end()) return it->second.get();
    if (!Exists(path)) from.Fail("asset file '" + path + "' does not exist");
    if (std::find(cache.loading.begin(), cache.loading.end(), path) != cache.loading.end()) {
        from.Fail("asset '" + path + "' refers back to itself");
    }
    const nlohmann::json& j = ReadJson(path);
    LoadContext ctx{path, "", nullptr, nullptr};
    if (!j.is_object()) ctx.Fail("an asset file holds one JSON object");
    if (!j.contains("type") || !j["type"].is_string()) ctx.At("type").Fail("the asset's \"type\" is missing");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = Registry::Instance().Find(typeName);
    if (info == nullptr || !info->isAsset) ctx.At("type").Fail("unknown asset type '" + typeName + "'");

    std::unique_ptr<Trackable> created = info->create();
    auto* asset = static_cast<Asset*>(created.get());
    cache.loading.push_back(path);
    try {
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            const FieldInfo* field = info->FindField(key);
            LoadContext fieldCtx = ctx.At(key);
            if (field == nullptr) fieldCtx.Fail("unknown field '" + key + "' of " + typeName);
            field->load(*asset, value, fieldCtx);
        }
        if (info->check) info->check(*asset, ctx);
        asset->OnLoaded(ctx);
    } catch (...) {
        cache.loading.pop_back();
        throw;
    }
    cache.loading.pop_back();
    asset->assetPath_ = path;
    created.release();
    cache.assets[path].reset(asset);
    return asset;
}

std::vector<Asset*> Resources::LoadFolder(const std::string& folder) {
    const std::string full = FullPath(folder, LoadContext{folder, "", nullptr, nullptr});
    std::vector<std::string> files;
    std::error_code error;
    // Looks at the folder itself, not its subfolders. A folder that cannot be opened yields no
    // entries, hence an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(full, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(folder + "/" + entry.path().filename().string());
        }
    }
    // Directory order is unspecified; sorting makes the load order, and so the first error
    // reported, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<Asset*> assets;
    for (const auto& file : files) assets.push_back(LoadAsset(file, LoadContext{file, "", nullptr, nullptr}));
    return assets;
}

void Resources::UnloadAll() {
    World* world = World::CurrentOrNull();
    Cache* cache = world != nullptr ? world->FindModule<Cache>() : nullptr;
    if (cache == nullptr) return;
    cache->assets.clear();
    cache->json.clear();
    cache->leaves.clear();
}

std::string Resources::TypeNameFor(const std::type_info& type) {
    return Registry::Instance().TypeNameOf(type);
}

}  // namespace eng
