// Registration of the tool components.
#include "engine/content/registry.h"
#include "game/tools/tool_controller.h"

void RegisterToolsTypes() {
    eng::Registry::Instance()
        .Component<ToolController>("ToolController")
        .Field("Tools", &ToolController::Tools)
        .Field("smoothNormalTime", &ToolController::smoothNormalTime)
        .Field("layerMask", &ToolController::layerMask)
        .Field("onScreenToolPos", &ToolController::onScreenToolPos)
        .Field("offScreenToolPos", &ToolController::offScreenToolPos)
        .Field("BoundriesRangeFromStartPoint", &ToolController::BoundriesRangeFromStartPoint)
        .Field("ShowBoundriesDebug", &ToolController::ShowBoundriesDebug);
}
