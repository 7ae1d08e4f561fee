/*
 * Passes a command to one shared observer, if set, then acts on its name inside a guard; an
 * unknown name does nothing, though the observer has heard it.
 */
#include "app/debug_commands.h"

#include "engine/core/guard.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/flow/level_manager.h"

namespace {
// Built on first use and returned by reference, so the setter can replace it.
std::function<void(const std::string&, float)>& Observer() {
    static std::function<void(const std::string&, float)> observer;
    return observer;
}
}  // namespace

void SetDebugCommandObserver(std::function<void(const std::string& command, float value)> observer) {
    Observer() = std::move(observer);
}

void RunDebugCommand(const std::string& command, float value) {
    if (Observer()) Observer()(command, value);
    eng::GuardedCall([&] {
        if (command == "ForceSubtaskDone") {
            LevelManager::instance()->currentBuildingPlot->DEBUG_FORCE_SUBTASK_DONE();
        } else if (command == "Progress") {
            Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, value);
        }
    });
}
