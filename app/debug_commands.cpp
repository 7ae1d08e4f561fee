#include "app/debug_commands.h"

#include "engine/core/guard.h"
#include "game/core/event_names.h"
#include "game/core/messenger.h"
#include "game/flow/level_manager.h"

void RunDebugCommand(const std::string& command, float value) {
    eng::GuardedCall([&] {
        if (command == "ForceSubtaskDone") {
            LevelManager::instance()->currentBuildingPlot->DEBUG_FORCE_SUBTASK_DONE();
        } else if (command == "Progress") {
            Messenger<float>::Broadcast(EventName::OnGUIProgressChanged, value);
        }
    });
}
