/*
 * Reacts to bus events that pick, suspend or hide a tool, and turns finger motion into bounded
 * tool motion each frame. Picking a tool has to come first: it fills the current info, transform
 * and plane, then centres the movement box on the subtask's tool position. After that OnFrame
 * takes a touch over, adds each frame's pointer motion and clamps the result to that box.
 */
#include "game/tools/tool_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/slerp_vectors.h"
#include "engine/scene/world.h"
#include "game/core/event_names.h"
#include "game/core/math_helper.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/flow/minigame_subtask.h"

namespace {

// Finger motion is turned into tool motion as it was at 60 frames a second, whatever the frame
// rate: the same finger path moves the tool equally far on a phone that drops frames.
constexpr float kInputFrameTime = 1.0f / 60.0f;

// Below the minimum gives the minimum, else above the maximum gives the maximum.
float ClampToBounds(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

void ToolController::OnEnabled() {
    subscription_.Listen(EventName::OnToolChanged, this, &ToolController::OnToolChanged);
    subscription_.Listen(EventName::OnActivateTool, this, &ToolController::OnActivateCurrentTool);
    subscription_.Listen(EventName::OnMinigameTaskDone, this, &ToolController::OnMinigameTaskDone);
}

// The list index decides, not the ToolType stored in the entry: a newTool of value 2 shows
// Tools[2].
void ToolController::OnToolChanged(ToolType newTool) {
    // The whole list is walked: every entry but the picked one is hidden.
    for (std::size_t i = 0; i < Tools.size(); ++i) {
        ToolInfo& tool = Tools[i];
        if (static_cast<int>(i) == static_cast<int>(newTool)) {
            tool.ToolGO->Switch(true);
            CurrentTool = newTool;
            eng::Log::Message("ToolController: OnToolChanged: newTool: " + eng::EnumName(newTool));
            // This is a copy, so later edits to the list entry reach the current tool only when it
            // is picked again.
            currentToolInfo = tool;
            currentToolTransform = tool.ToolTR;
            currentMovementPlane = tool.MovementPlane;
        } else {
            tool.ToolGO->Switch(false);
        }
    }
    // Has to follow the loop, because it moves currentToolTransform and reads the range from
    // currentToolInfo.
    CalculateStartPosition();
    isToolEnabled = true;
    // Forces the next held frame to take the touch over again, so motion made before the change is
    // not applied to the new tool.
    isMouseDown = false;
}

// Switches input only; the tool stays as visible as it was.
void ToolController::OnActivateCurrentTool(bool activate) {
    isToolEnabled = activate;
    isMouseDown = false;
}

void ToolController::OnMinigameTaskDone(SubtaskIdentifierPtr /*obj*/) {
    isToolEnabled = false;
    for (ToolInfo& tool : Tools) tool.ToolGO->Switch(false);
}

// Records the current pointer as the reference point, so the next frame's motion is measured from
// here and not from an older touch.
void ToolController::StartUsingTool() {
    touchPosition = glm::vec3(world().input().pointerPosition(), 0.0f);
    isMouseDown = true;
    isPressed = true;
    toolStartPosition = currentToolTransform->positionInParent();
    toolEndPosition = toolStartPosition;
}

// Needs a current plot and subtask whose target object carries a MinigameSubtask, and a tool
// already picked.
void ToolController::CalculateStartPosition() {
    const SubtaskIdentifierPtr& subtask = LevelManager::instance()->currentBuildingPlot->currentSubtask;
    eng::Ref<MinigameSubtask> minigame(subtask->TargetTransform->object().Find<MinigameSubtask>());
    const glm::vec3 start = minigame->ToolCenterPositionTransform->position();
    position = start;
    currentToolTransform->SetPosition(start);
    RecalculateToolBoundries(start);
}

// Uses the tool's own range, not the controller's field of the same name. With a start x of 2 and
// a range of 10, x may run from -8 to 12.
void ToolController::RecalculateToolBoundries(const glm::vec3& startPosition) {
    ToolStartPosition = startPosition;
    const float r = currentToolInfo->BoundriesRangeFromStartPoint;
    POS_MIN_X = startPosition.x - r;
    POS_MAX_X = startPosition.x + r;
    POS_MIN_Y = startPosition.y - r;
    POS_MAX_Y = startPosition.y + r;
    POS_MIN_Z = startPosition.z - r;
    POS_MAX_Z = startPosition.z + r;
}

void ToolController::OnFrame() {
    // Input that was switched on before any tool was picked has nothing to move.
    if (!isToolEnabled || !currentToolInfo) return;
    const eng::Input& input = world().input();
    if (input.ScenePointerPressed()) {
        StartUsingTool();
        return;
    }
    if (!input.ScenePointerHeld()) return;
    if (!isMouseDown) StartUsingTool();

    const glm::vec3 pointer(input.pointerPosition(), 0.0f);
    const float screenWidth = static_cast<float>(world().screen().width);
    // Both axes are divided by the screen width, so equal pixel distances count equally in either
    // direction. A drag of 100 pixels on a 1000 pixel wide screen with a gain of 5000 gives 0.1 /
    // 60 * 5000, about 8.3 units.
    const glm::vec3 moved = (pointer - touchPosition) / screenWidth * kInputFrameTime;
    // A vertical speed of zero or less means the tool has none of its own, and the common gain is
    // used.
    const float vertical = currentToolInfo->verticalInputMoveSpeed > 0.0f
                               ? currentToolInfo->verticalInputMoveSpeed
                               : currentToolInfo->inputMoveSpeed;
    const glm::vec3 d(moved.x * currentToolInfo->inputMoveSpeed, moved.y * vertical, 0.0f);

    glm::vec3 p = currentToolTransform->positionInParent();
    switch (currentMovementPlane) {
        case MovementPlane::XY:
            p.x = ClampToBounds(p.x + d.x, POS_MIN_X, POS_MAX_X);
            p.y = ClampToBounds(p.y + d.y, POS_MIN_Y, POS_MAX_Y);
            break;
        case MovementPlane::XZ:
            p.x = ClampToBounds(p.x + d.x, POS_MIN_X, POS_MAX_X);
            // On this plane a vertical drag moves the tool in depth, along z.
            p.z = ClampToBounds(p.z + d.y, POS_MIN_Z, POS_MAX_Z);
            break;
        case MovementPlane::YZ:
            p.y = ClampToBounds(p.y + d.y, POS_MIN_Y, POS_MAX_Y);
            // Seen from the side: a horizontal drag runs along z, while y follows the vertical
            // drag.
            p.z = ClampToBounds(p.z + d.x, POS_MIN_Z, POS_MAX_Z);
            break;
    }
    currentToolTransform->SetPositionInParent(p);

    // Updated even when the tool was held back by the box, so the blocked motion is not saved up.
    touchPosition = pointer;
    position = p;
    toolEndPosition = currentToolTransform->positionInParent();
    UpdateToolTransform();
}

void ToolController::UpdateToolTransform() {
    // At a speed of 15 and 60 frames a second the fraction is 0.25; the clamp keeps a long frame
    // from overshooting the target.
    const float t = std::clamp(currentToolInfo->moveSpeed * world().clock().gameDelta(), 0.0f, 1.0f);
    currentToolTransform->SetPosition(eng::SlerpVectors(currentToolTransform->position(), position, t));
}

// Puts the tool at a world position without applying the bounds; the next drag clamps it on the
// axes of its plane. The follow target moves along with it, so the two agree.
void ToolController::PlaceTool(const glm::vec3& at) {
    if (!currentToolTransform) return;
    currentToolTransform->SetPosition(at);
    position = at;
    toolEndPosition = currentToolTransform->positionInParent();
}

float ToolController::Remap(float value, float from1, float to1, float from2, float to2) const {
    return MathHelper::Remap(value, from1, to1, from2, to2);
}
