#pragma once
// The developer commands that scripts reach with "debug" lines:
//   "ForceSubtaskDone"  completes the current subtask, as the plot's debug button does;
//   "Progress" V        reports progress V for the current subtask, as the debug overlay's
//                       control does.
// A command that finds nothing to act on is a logged error, like any slip in a callback.
#include <functional>
#include <string>

void RunDebugCommand(const std::string& command, float value);

// Told of every command before it runs (the --record writer); empty: nobody is.
void SetDebugCommandObserver(std::function<void(const std::string& command, float value)> observer);
