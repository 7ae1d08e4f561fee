#pragma once
// One tool button of the tool bar: tapping it picks its tool ("OnToolChanged"), gives a light
// haptic tap and hides the button.
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "game/core/tool_type.h"

class GUITool : public eng::Component {
public:
    eng::Ref<eng::SceneObject> selectedGO;
    ::ToolType toolType = ::ToolType::PoolSponge;

    void OnToolClick();
};
