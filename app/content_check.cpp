#include "app/content_check.h"

#include <filesystem>
#include <set>
#include <string>

#include "engine/content/content_error.h"
#include "engine/content/template_builder.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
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

template <typename T>
void Require(const char* name) {
    if (!T::instance()) {
        throw eng::ContentError(std::string(Configuration::kFolder) + "/", "",
                                std::string("no ") + name + " asset in the configuration folder");
    }
}

// A plot is played through its root's BuildingPlot and one controller of each kind.
template <typename Controller>
void RequireInPlot(eng::SceneObject& root, const std::string& path, const char* name) {
    if (root.FindInTree<Controller>(true) == nullptr) {
        throw eng::ContentError(path, "", std::string("the plot has no ") + name);
    }
}

// Built outside the scene and dropped: no component runs, and a file that does not load throws
// its one line here, before play, rather than when play first needs it.
eng::BuiltTree BuildToCheck(const std::string& path) {
    return eng::TemplateBuilder(eng::World::Current()).BuildTemplate(path);
}

void CheckPlot(const std::string& path) {
    eng::BuiltTree plot = BuildToCheck(path);
    if (plot.root->Find<BuildingPlot>() == nullptr) {
        throw eng::ContentError(path, "/components", "the plot's root needs a BuildingPlot");
    }
    RequireInPlot<PoolCleaningController>(*plot.root, path, "PoolCleaningController");
    RequireInPlot<CarRemovalController>(*plot.root, path, "CarRemovalController");
    RequireInPlot<GarbageRemovalController>(*plot.root, path, "GarbageRemovalController");
    RequireInPlot<DrunksController>(*plot.root, path, "DrunksController");
    RequireInPlot<HotItemController>(*plot.root, path, "HotItemController");
}

}  // namespace

void CheckContent() {
    std::error_code ignored;
    const std::string folder = eng::Application::contentPath() + "/" + Configuration::kFolder;
    if (!std::filesystem::is_directory(folder, ignored)) {
        throw eng::ContentError(std::string(Configuration::kFolder) + "/", "",
                                "the content folder " + eng::Application::contentPath() + " has no " +
                                    Configuration::kFolder + " folder");
    }
    Require<GameplayConfiguration>("GameplayConfiguration");
    Require<GUIConfiguration>("GUIConfiguration");
    Require<AssetsConfiguration>("AssetsConfiguration");
    Require<AudioConfiguration>("AudioConfiguration");
    Require<LevelsConfiguration>("LevelsConfiguration");
    Require<EditorConfiguration>("EditorConfiguration");

    // Every finished subtask shows it; without it no subtask could finish.
    const auto assets = AssetsConfiguration::instance();
    if (assets->subtaskDone_vfx_prefab.empty()) {
        throw eng::ContentError(assets->assetPath(), "/subtaskDone_vfx_prefab",
                                "no subtask-done effect template");
    }

    // The templates play spawns mid-level (effects, props): each distinct file once.
    std::set<std::string> checked;
    const auto check = [&checked](const eng::TemplateRef& ref) {
        if (!ref.empty() && checked.insert(ref.path).second) BuildToCheck(ref.path);
    };
    check(assets->GUITaskButton_prefab);
    for (const auto& ref : assets->TrashPrefabs) check(ref);
    for (const auto& ref : assets->HotItemPrefabs) check(ref);
    check(assets->subtaskDone_vfx_prefab);
    check(assets->ragdollHit_vfx_prefab);

    const auto levels = LevelsConfiguration::instance();
    if (levels->allLevels.empty()) {
        throw eng::ContentError(levels->assetPath(), "/allLevels", "the level list needs at least one level");
    }
    for (std::size_t i = 0; i < levels->allLevels.size(); ++i) {
        const auto& level = levels->allLevels[i];
        if (!level) {
            throw eng::ContentError(levels->assetPath(), "/allLevels/" + std::to_string(i),
                                    "an empty entry; each entry names a level asset");
        }
        if (level->plotPrefab.empty())
            throw eng::ContentError(level->assetPath(), "/plotPrefab", "no plot template");
        if (checked.insert(level->plotPrefab.path).second) CheckPlot(level->plotPrefab.path);
    }
}
