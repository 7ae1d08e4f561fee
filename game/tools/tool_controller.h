#pragma once
// The tool the player drags over the plot. Owns the list of tools, shows the one the player
// picked ("OnToolChanged"), places it at the current subtask's tool centre and then moves it
// each frame by the finger's relative motion, on the tool's plane, inside a cube of half edge
// BoundriesRangeFromStartPoint around that centre. "OnActivateTool" suspends and resumes
// input; "OnMinigameTaskDone" disables it and hides every tool.
//
// The frame a touch goes down, and the first held frame after a tool change or re-enable,
// take the touch over without moving: the tool never jumps by the way the finger travelled
// before. Each frame adds only that frame's motion to the clamped position, so dragging back
// from a box face moves the tool at once.
//
// The bounds come from a world position but clamp the local position, and the follow step
// treats the local result as a world target: tool transforms are placed where local and world
// coordinates coincide (at the top of the scene or under an untransformed parent).
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "game/core/singleton_behaviour.h"
#include "game/core/subscription.h"
#include "game/core/tool_type.h"
#include "game/flow/subtask_identifier.h"
#include "game/tools/tool_info.h"

class ToolController : public SingletonBehaviour<ToolController> {
public:
    std::vector<ToolInfo> Tools;  // entry k: the tool of ToolType value k
    eng::Ref<eng::Transform> currentToolTransform;
    ToolType CurrentTool = ToolType::PoolSponge;
    float smoothNormalTime = 0.3f;
    bool isToolEnabled = false;
    bool isPressed = false;
    int layerMask = 0;
    glm::vec3 position{0.0f};  // target world position of the current tool
    glm::vec3 lookat{0.0f};
    glm::vec3 onScreenToolPos{0.0f};
    glm::vec3 offScreenToolPos{0.0f};
    float BoundriesRangeFromStartPoint = 10.0f;  // edge of the debug box only
    bool ShowBoundriesDebug = false;
    glm::vec3 ToolStartPosition{0.0f};  // centre of the movement box
    MovementPlane currentMovementPlane = MovementPlane::XY;
    float POS_MIN_X = -7.0f;
    float POS_MAX_X = 10.0f;
    float POS_MIN_Y = 5.0f;
    float POS_MAX_Y = 20.0f;
    float POS_MIN_Z = 5.0f;
    float POS_MAX_Z = 20.0f;
    std::optional<ToolInfo> currentToolInfo;  // a copy of the current entry; none before the first pick
    glm::vec3 touchPosition{0.0f};            // pointer pixels of the previous frame, z = 0
    glm::vec3 toolEndPosition{0.0f};
    bool isMouseDown = false;           // a touch was taken over since the last tool change or enable
    glm::vec3 toolStartPosition{0.0f};  // local position when the touch was taken over
    glm::vec3 offscreenPosition{10000.0f, 0.0f, 0.0f};

    void OnEnabled() override;
    void OnFrame() override;

    void OnToolChanged(ToolType newTool);
    void OnActivateCurrentTool(bool activate);
    void OnMinigameTaskDone(SubtaskIdentifierPtr obj);
    void StartUsingTool();
    void CalculateStartPosition();
    void RecalculateToolBoundries(const glm::vec3& startPosition);
    void UpdateToolTransform();
    float Remap(float value, float from1, float to1, float from2, float to2) const;

    // The debug box, for whatever debug renderer the build has: centre and edge length, shown
    // while ShowBoundriesDebug is set.
    glm::vec3 DebugBoxCentre() const { return toolStartPosition; }
    float DebugBoxEdge() const { return BoundriesRangeFromStartPoint; }

private:
    Subscription subscription_{*this};  // its bus listeners, while enabled
};
