#include "author/check_command.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "author/content_session.h"
#include "engine/content/content_check.h"
#include "engine/content/layers.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "game/content_rules.h"
#include "game/core/configuration.h"

namespace {

// The files of the folder the game would read, relative to it, in name order. In the
// configuration folder only the files named after a registered asset type are configuration.
std::vector<std::string> ContentFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path root(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
        const std::string relative = std::filesystem::relative(it->path(), root, error).generic_string();
        if (relative == "layers.json") continue;  // the layer table, read on its own
        const std::string configuration = std::string(Configuration::kFolder) + "/";
        if (relative.rfind(configuration, 0) == 0) {
            const std::string type = it->path().stem().string();
            const eng::TypeInfo* info = eng::Registry::Instance().Find(type);
            if (info == nullptr || !info->isAsset || relative != Configuration::FilePathFor(type)) continue;
        }
        files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& /*err*/) {
    if (args.size() != 1) throw std::invalid_argument("check takes one content folder: check DIR");
    author::ContentSession session(args[0]);
    eng::ContentCheck check;
    try {
        eng::Layers::IndexOf("Default");  // reads the layer table
    } catch (const eng::ContentError& e) {
        check.Report(e);
    }
    CheckGameContent(check);

    // Then whatever the game does not reach from its start: it may be reached by a level
    // still to come, or be left over; either way it should load.
    const std::set<std::string> scenesDone = {kGameScenePath};
    for (const std::string& file : ContentFiles(session.folder())) {
        const eng::LoadContext from{file, "", nullptr, nullptr};
        const nlohmann::json* json = nullptr;
        try {
            json = &eng::Resources::ReadJson(file);
        } catch (const eng::ContentError& e) {
            check.Report(e);
            continue;
        }
        if (json->is_object() && json->contains("type")) {
            check.CheckAsset(file, from);
        } else if (json->is_object() && json->contains("objects")) {
            if (scenesDone.count(file) == 0) check.CheckScene(file);
        } else {
            check.CheckTemplate(file, from);
        }
    }

    for (const eng::ContentError& e : check.errors()) out << e.what() << '\n';
    out << session.folder() << ": " << check.templateCount() << " templates, " << check.sceneCount()
        << " scenes, " << check.assetCount() << " assets checked: ";
    if (check.errors().empty()) {
        out << "no errors\n";
        return 0;
    }
    out << check.errors().size() << (check.errors().size() == 1 ? " error\n" : " errors\n");
    return 1;
}
