#include "app/content_check.h"

#include "engine/content/content_error.h"
#include "engine/content/template_builder.h"
#include "engine/scene/world.h"
#include "game/core/assets_configuration.h"
#include "game/core/audio_configuration.h"
#include "game/core/editor_configuration.h"
#include "game/core/gameplay_configuration.h"
#include "game/core/gui_configuration.h"
#include "game/core/levels_configuration.h"

namespace {

template <typename T>
void Require(const char* name) {
    if (!T::instance()) {
        throw eng::ContentError(std::string(Configuration::kFolder) + "/", "",
                                std::string("no ") + name + " asset in the configuration folder");
    }
}

}  // namespace

void CheckContent() {
    Require<GameplayConfiguration>("GameplayConfiguration");
    Require<GUIConfiguration>("GUIConfiguration");
    Require<AssetsConfiguration>("AssetsConfiguration");
    Require<AudioConfiguration>("AudioConfiguration");
    Require<LevelsConfiguration>("LevelsConfiguration");
    Require<EditorConfiguration>("EditorConfiguration");

    const auto levels = LevelsConfiguration::instance();
    if (levels->allLevels.empty()) {
        throw eng::ContentError(levels->assetPath(), "/allLevels", "the level list needs at least one level");
    }
    for (std::size_t i = 0; i < levels->allLevels.size(); ++i) {
        const auto& level = levels->allLevels[i];
        if (level->plotPrefab.empty())
            throw eng::ContentError(level->assetPath(), "/plotPrefab", "no plot template");
        // Built outside the scene and dropped: no component runs.
        eng::TemplateBuilder(eng::World::Current()).BuildTemplate(level->plotPrefab.path);
    }
}
