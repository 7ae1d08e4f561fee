/*
 * Checks the authored gameplay values when their file is loaded, and deletes the player's save
 * file on command. A bad value stops the load through the file context, which places the error at
 * the field concerned.
 */
#include "game/core/gameplay_configuration.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "game/core/player_progress_helper.h"

void GameplayConfiguration::ClearAllGameFiles() {
    const std::string& path = PlayerProgressHelper::SaveFilePath();
    // Having no save file is a normal case: nothing is removed, and the message below is logged
    // all the same.
    if (eng::FileExists(path)) eng::RemoveFile(path);
    eng::Log::Message("All data cleared!");
}

void GameplayConfiguration::OnLoaded(const eng::LoadContext& file) {
    // Each name is paired with its member because the check needs both: the value to test and the
    // name to locate a failure in the file.
    const std::pair<const char*, float> notNegative[] = {
        {"tutorialShowTime", tutorialShowTime},
        {"tutorialTextShowTime", tutorialTextShowTime},
        {"blowerRange", blowerRange},
        {"maxDistanceTillItemDissapear", maxDistanceTillItemDissapear},
        {"animationTimer", animationTimer},
        {"pullUpDelay", pullUpDelay},
        {"pullUpDuration", pullUpDuration},
        {"pullDownDelay", pullDownDelay},
        {"pullDownDuration", pullDownDuration},
        {"appearTime", appearTime},
        {"hideCraneTime", hideCraneTime},
        {"ToGroundPoseAnimTime", ToGroundPoseAnimTime},
        {"DrunkWalkSpeed", DrunkWalkSpeed},
    };
    for (const auto& [field, value] : notNegative) RequireNotNegative(file, field, value);
    for (const auto& [field, value] :
         {std::pair<const char*, float>{"minimumProgressToTaskDone", minimumProgressToTaskDone},
          {"minimumProgressToDoneButton", minimumProgressToDoneButton}}) {
        // Both ends are allowed, so the default threshold of 1.0 passes.
        if (value < 0.0f || value > 1.0f)
            file.At(field).Fail("a progress lies in 0..1, found " + std::to_string(value));
    }
}
