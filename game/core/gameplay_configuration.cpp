/*
 * Removes the save file at the path PlayerProgressHelper gives.
 */
#include "game/core/gameplay_configuration.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "game/core/player_progress_helper.h"

void GameplayConfiguration::ClearAllGameFiles() {
    const std::string& path = PlayerProgressHelper::SaveFilePath();
    if (eng::FileExists(path)) eng::RemoveFile(path);
    // Logged even when there was no file to remove.
    eng::Log::Message("All data cleared!");
}
