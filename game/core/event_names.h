#pragma once
// The game's event catalogue: every name that is broadcast on the event bus, once. The texts
// are what traces and recorded runs show, so they never change; the payload of each is fixed
// by its senders and listeners (all listeners of a name share one signature).
#include <string_view>

namespace EventName {

// GameState next, GameState previous: before and after the game state machine stores a state.
inline constexpr std::string_view PreGameStateChange = "PreGameStateChange";
inline constexpr std::string_view PostGameStateChange = "PostGameStateChange";

// SubtaskIdentifierPtr: a subtask starts (the player tapped to start), a subtask is done.
inline constexpr std::string_view OnMinigameTaskStart = "OnMinigameTaskStart";
inline constexpr std::string_view OnMinigameTaskDone = "OnMinigameTaskDone";

// float 0..1: the current subtask's progress.
inline constexpr std::string_view OnGUIProgressChanged = "OnGUIProgressChanged";
// bool: show or hide the done button.
inline constexpr std::string_view OnShowDoneBtn = "OnShowDoneBtn";

// No payload: the camera starts moving back to the plot view, and has arrived.
inline constexpr std::string_view OnPlotViewTransitionStart = "OnPlotViewTransitionStart";
inline constexpr std::string_view OnPlotViewTransitionDone = "OnPlotViewTransitionDone";

// Ref<VirtualCamera>, float blend time in seconds: make that camera live.
inline constexpr std::string_view ChangeCamera = "ChangeCamera";
// SubtaskPlacement: the floor the starting subtask is on.
inline constexpr std::string_view OnActiveFloorChange = "OnActiveFloorChange";

// ToolType: the player tapped a tool button.
inline constexpr std::string_view OnToolChanged = "OnToolChanged";
// bool: switch the current tool on or off.
inline constexpr std::string_view OnActivateTool = "OnActivateTool";

// The transform of the garbage item whose shrink animation completed.
inline constexpr std::string_view OnTrashRemoved = "OnTrashRemoved";
// bool, always true: a car that is not on the magnet entered the landing trigger.
inline constexpr std::string_view CarHasLanded = "CarHasLanded";
// A 3D vector, the crane's position: the crane's appear animation completed.
inline constexpr std::string_view OnCarPulled = "OnCarPulled";
// bool, true when the magnet caught a car: the magnet touched something.
inline constexpr std::string_view OnObjectTouched = "OnObjectTouched";

}  // namespace EventName
