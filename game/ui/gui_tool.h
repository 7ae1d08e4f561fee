#pragma once
// One tool button of the tool bar: tapping it picks its tool ("OnToolChanged"), gives a light
// haptic tap and hides the button.
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "game/tools/tool_type.h"

class GUITool : public eng::Component {
public:
    eng::Ref<eng::GameObject> selectedGO;
    ::ToolType toolType = ::ToolType::PoolSponge;

    void OnToolClick();
};
