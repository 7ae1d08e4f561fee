/*
 * Declares plain data fields with default colours; the templates have no defaults here.
 */
#pragma once
// Templates and colours shared by several minigames.
#include <glm/glm.hpp>
#include <vector>

#include "game/core/configuration.h"

class AssetsConfiguration : public ConfigurationAsset<AssetsConfiguration> {
public:
    eng::TemplateRef GUITaskButton_prefab;
    std::vector<eng::TemplateRef> TrashPrefabs;
    std::vector<eng::TemplateRef> HotItemPrefabs;
    glm::vec4 bindColor{0.2f, 1.0f, 0.3f, 1.0f};    // RGBA
    glm::vec4 unBindColor{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA
    // Must be named in content: CheckGameContent reports an error when it is empty.
    eng::TemplateRef subtaskDone_vfx_prefab;
    eng::TemplateRef ragdollHit_vfx_prefab;
};
