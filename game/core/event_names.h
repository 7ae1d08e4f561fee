#pragma once
// The game's event catalogue: every event that is broadcast on the event bus, once, with its
// payload types. The texts are what traces and recorded runs show, so they never change; the
// bus takes these constants and refuses a sender or listener of another payload at compile time
// (event.h).
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/core/event.h"
#include "game/core/game_state.h"
#include "game/core/plot_size.h"
#include "game/core/tool_type.h"

namespace eng {
class Transform;
class VirtualCamera;
template <typename T>
class Shared;
}  // namespace eng
class SubtaskIdentifier;

namespace EventName {

// GameState next, GameState previous: before and after the game state machine stores a state.
inline constexpr Event<GameState, GameState> PreGameStateChange{"PreGameStateChange"};
inline constexpr Event<GameState, GameState> PostGameStateChange{"PostGameStateChange"};

// SubtaskIdentifierPtr: a subtask starts (the player tapped to start), a subtask is done.
inline constexpr Event<eng::Shared<SubtaskIdentifier>> OnMinigameTaskStart{"OnMinigameTaskStart"};
inline constexpr Event<eng::Shared<SubtaskIdentifier>> OnMinigameTaskDone{"OnMinigameTaskDone"};

// float 0..1: the current subtask's progress.
inline constexpr Event<float> OnGUIProgressChanged{"OnGUIProgressChanged"};
// bool: show or hide the done button.
inline constexpr Event<bool> OnShowDoneBtn{"OnShowDoneBtn"};

// No payload: the camera starts moving back to the plot view, and has arrived.
inline constexpr Event<> OnPlotViewTransitionStart{"OnPlotViewTransitionStart"};
inline constexpr Event<> OnPlotViewTransitionDone{"OnPlotViewTransitionDone"};

// Ref<VirtualCamera>, float blend time in seconds: make that camera live.
inline constexpr Event<eng::Ref<eng::VirtualCamera>, float> ChangeCamera{"ChangeCamera"};
// SubtaskPlacement: the floor the starting subtask is on.
inline constexpr Event<SubtaskPlacement> OnActiveFloorChange{"OnActiveFloorChange"};

// ToolType: the player tapped a tool button.
inline constexpr Event<ToolType> OnToolChanged{"OnToolChanged"};
// bool: switch the current tool on or off.
inline constexpr Event<bool> OnActivateTool{"OnActivateTool"};

// The transform of the garbage item whose shrink animation completed.
inline constexpr Event<eng::Ref<eng::Transform>> OnTrashRemoved{"OnTrashRemoved"};
// bool, always true: a car that is not on the magnet entered the landing trigger.
inline constexpr Event<bool> CarHasLanded{"CarHasLanded"};
// A 3D vector, the crane's position: the crane's appear animation completed.
inline constexpr Event<glm::vec3> OnCarPulled{"OnCarPulled"};
// bool, true when the magnet caught a car: the magnet touched something.
inline constexpr Event<bool> OnObjectTouched{"OnObjectTouched"};

}  // namespace EventName
