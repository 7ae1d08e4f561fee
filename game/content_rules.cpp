/*
 * Walks the game's content from the configuration folder outwards and reports what breaks the
 * game's rules. The configuration assets come first, because the later steps read the loaded
 * instances: the effect rule needs the assets configuration, and the level loop needs the level
 * list. Each level leads to its plot template, which CheckPlot examines as an outline, and the
 * scene comes last. A failed step skips only what depends on it, so one run gathers as many errors
 * as it can.
 */
#include "game/content_rules.h"

#include <filesystem>

#include "engine/content/content_check.h"
#include "engine/content/registry.h"
#include "engine/platform/application.h"
#include "game/core/assets_configuration.h"
#include "game/core/audio_configuration.h"
#include "game/core/editor_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/core/levels_configuration.h"
#include "game/flow/building_plot.h"
#include "game/minigames/cleaning/garbage_removal_controller.h"
#include "game/minigames/cleaning/pool_cleaning_controller.h"
#include "game/minigames/removal/car_removal_controller.h"
#include "game/minigames/removal/drunks_controller.h"
#include "game/minigames/removal/hot_item_controller.h"

namespace {

const std::string kFolderPlace = std::string(Configuration::kFolder) + "/";

// Loads the configuration asset through the check; false when it is missing or broken.
template <typename T>
bool CheckConfiguration(eng::ContentCheck& check) {
    const std::string name = eng::RegisteredTypeName<T>();
    const std::string path = Configuration::FilePathFor(name);
    if (!eng::Resources::Exists(path)) {
        check.Report(
            eng::ContentError(kFolderPlace, "", "no " + name + " asset in the configuration folder"));
        return false;
    }
    // The check returns no verdict here, so success is read from the error count: 3 before and 4
    // after means this asset, or something it reaches, added an error. The instance must also be
    // there, since callers go on to use it.
    const std::size_t before = check.errors().size();
    check.CheckAsset(path, eng::LoadContext{path, "", nullptr, nullptr});
    return check.errors().size() == before && T::instance();
}

template <typename Controller>
void RequireInPlot(eng::ContentCheck& check, const eng::OutlineNode& root, const std::string& path) {
    // A missing controller is reported only for a complete outline; in an incomplete one it could
    // sit in the part that is absent.
    if (root.complete && !root.HasInTree<Controller>()) {
        check.Report(eng::ContentError(path, "", "the plot has no " + eng::RegisteredTypeName<Controller>()));
    }
}

void CheckPlot(eng::ContentCheck& check, const std::string& path, const eng::LoadContext& from) {
    const eng::OutlineNode* root = check.CheckTemplate(path, from);
    if (root == nullptr) return;
    // Has looks at the root alone, while the controllers below may sit anywhere in the tree.
    if (root->complete && !root->Has<BuildingPlot>()) {
        check.Report(eng::ContentError(path, "/components", "the plot's root needs a BuildingPlot"));
    }
    RequireInPlot<PoolCleaningController>(check, *root, path);
    RequireInPlot<CarRemovalController>(check, *root, path);
    RequireInPlot<GarbageRemovalController>(check, *root, path);
    RequireInPlot<DrunksController>(check, *root, path);
    RequireInPlot<HotItemController>(check, *root, path);
}

}  // namespace

void CheckGameContent(eng::ContentCheck& check, const std::string& scenePath) {
    // With an error code, is_directory does not throw; a failed query gives false and is reported
    // like a missing folder.
    std::error_code ignored;
    const std::string folder = eng::Application::contentPath() + "/" + Configuration::kFolder;
    if (!std::filesystem::is_directory(folder, ignored)) {
        check.Report(eng::ContentError(kFolderPlace, "",
                                       "the content folder " + eng::Application::contentPath() + " has no " +
                                           Configuration::kFolder + " folder"));
        // Ends the whole check, the scene included.
        return;
    }
    CheckConfiguration<GameplayConfiguration>(check);
    CheckConfiguration<GUIConfiguration>(check);
    // This result and the one for the levels are kept because the blocks below read those
    // instances; the other assets are checked only for their errors.
    const bool assetsLoaded = CheckConfiguration<AssetsConfiguration>(check);
    CheckConfiguration<AudioConfiguration>(check);
    const bool levelsLoaded = CheckConfiguration<LevelsConfiguration>(check);
    CheckConfiguration<EditorConfiguration>(check);

    // Every finished subtask shows it; without it no subtask could finish.
    if (assetsLoaded) {
        const auto assets = AssetsConfiguration::instance();
        if (assets->subtaskDone_vfx_prefab.empty()) {
            check.Report(eng::ContentError(assets->assetPath(), "/subtaskDone_vfx_prefab",
                                           "no subtask-done effect template"));
        }
    }

    if (levelsLoaded) {
        const auto levels = LevelsConfiguration::instance();
        const eng::LoadContext list{levels->assetPath(), "/allLevels", nullptr, nullptr};
        if (levels->allLevels.empty())
            check.Report(eng::ContentError(list.file, list.place, "the level list needs at least one level"));
        for (std::size_t i = 0; i < levels->allLevels.size(); ++i) {
            const auto& level = levels->allLevels[i];
            if (!level) {
                check.Report(eng::ContentError(list.file, list.At(i).place,
                                               "an empty entry; each entry names a level asset"));
                // Goes on to the next level, so one bad entry does not hide errors in the rest.
                continue;
            }
            const eng::LoadContext plot{level->assetPath(), "/plotPrefab", nullptr, nullptr};
            if (level->plotPrefab.empty()) {
                check.Report(eng::ContentError(plot.file, plot.place, "no plot template"));
                continue;
            }
            CheckPlot(check, level->plotPrefab.path, plot);
        }
    }

    // An empty path leaves the scene out and checks the configuration side alone.
    if (!scenePath.empty()) check.CheckScene(scenePath);
}
