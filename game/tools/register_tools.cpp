// Registration of the tool components.
#include "engine/content/registry.h"
#include "game/tools/tool_controller.h"
#include "game/tools/tool_visuals.h"

// Binds each authored field name to its member through one chain per component: Field calls apply
// to the component named at the head of their chain. Runtime state of the controller, such as the
// movement bounds and the copied current tool, is left out because picking a tool computes it.
void RegisterToolsTypes() {
    eng::Registry::Instance()
        .Component<ToolController>("ToolController")
        .Field("Tools", &ToolController::Tools)
        .Field("smoothNormalTime", &ToolController::smoothNormalTime, eng::FieldRange::NotNegative(3600))
        .Field("layerMask", &ToolController::layerMask)
        .Field("onScreenToolPos", &ToolController::onScreenToolPos)
        .Field("offScreenToolPos", &ToolController::offScreenToolPos)
        .Field("BoundriesRangeFromStartPoint", &ToolController::BoundriesRangeFromStartPoint)
        .Field("ShowBoundriesDebug", &ToolController::ShowBoundriesDebug);
    // Both speeds are limited to positive values: they scale the glide and turn fractions, and a
    // zero would leave the model standing still. toolEmmisionModule is not registered, since the
    // first frame fills it from toolParticle.
    eng::Registry::Instance()
        .Component<ToolVisuals>("ToolVisuals")
        .Field("toolVisuals", &ToolVisuals::toolVisuals)
        .Field("updateToolVisuals", &ToolVisuals::updateToolVisuals)
        .Field("layerMask", &ToolVisuals::layerMask)
        .Field("rotationSpeed", &ToolVisuals::rotationSpeed, eng::FieldRange::Positive(1e4))
        .Field("moveSpeed", &ToolVisuals::moveSpeed, eng::FieldRange::Positive(1e4))
        .Field("usePreciseRaycast", &ToolVisuals::usePreciseRaycast)
        .Field("rotateTool", &ToolVisuals::rotateTool)
        .Field("boxCastHalfSize", &ToolVisuals::boxCastHalfSize)
        .Field("toolParticle", &ToolVisuals::toolParticle)
        .Field("toolAnim", &ToolVisuals::toolAnim);
}
