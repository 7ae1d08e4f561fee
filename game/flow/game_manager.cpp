#include "game/flow/game_manager.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/haptics.h"
#include "game/core/event_names.h"
#include "game/core/levels_configuration.h"
#include "game/core/messenger.h"
#include "game/core/player_progress_helper.h"
#include "game/services/haptics_manager.h"

void GameManager::GameState(::GameState value) {
    _previousGameState = _gameState;
    // Listeners still read the old state from GameState() here. If one of them changes the state,
    // the assignment below overwrites that change; a change made during the second broadcast
    // stays.
    Messenger<::GameState, ::GameState>::Broadcast(EventName::PreGameStateChange, value, _previousGameState);
    _gameState = value;
    Messenger<::GameState, ::GameState>::Broadcast(EventName::PostGameStateChange, value, _previousGameState);
}

void GameManager::StartLevel() { StartLevelRoutine(); }

void GameManager::GoToMenu() { GoToMenuRoutine(); }

namespace {

// The won count after one more win. At the 32-bit limit it steps back a whole number of rounds
// of the level list instead of stopping there, so that the next level is still the one after
// (Level mod count moves on by one) and the count stays far above the tutorial's levels.
std::int32_t NextLevel(std::int32_t level, std::size_t levelCount) {
    if (level < INT32_MAX) return level + 1;
    if (levelCount == 0 || levelCount > static_cast<std::size_t>(INT32_MAX)) return level;
    return level - static_cast<std::int32_t>(levelCount - 1);
}

}  // namespace

void GameManager::OnLevelWin() {
    Progress.Level = NextLevel(Progress.Level, LevelsConfiguration::instance()->allLevels.size());
    UpdateProgress();
    GoToMenuRoutine();
}

void GameManager::UpdateProgress() {
    // A failed save (full storage) is reported and play goes on: the next save moment tries again,
    // and a won level still moves on to the next one.
    try {
        PlayerProgressHelper::SavePlayerProgress(&Progress);
    } catch (const std::system_error& error) {
        eng::Log::Error(std::string("Saving the player's progress failed: ") + error.what());
    }
}

// Only stamps the record in memory; callers follow it with UpdateProgress to store it.
void GameManager::OnQuitTimeSave() { Progress.appQuitTime = CurrentLocalMinutesSinceEpoch(); }

eng::RoutineHandle GameManager::StartLevelRoutine() {
    return StartRoutine(
        std::make_unique<eng::SequenceRoutine>(std::initializer_list<std::function<eng::Wait()>>{
            [this] {
                const auto& levels = LevelsConfiguration::instance()->allLevels;
                // An empty list has no level to play: an error for the log, not a division by zero.
                if (levels.empty()) throw std::runtime_error("LevelsConfiguration.allLevels is empty");
                const auto count = static_cast<std::int64_t>(levels.size());
                // The second modulo keeps the index valid for negative levels. With 5 levels,
                // Level 12 gives 2, and Level -1 gives (-1 + 5) % 5 = 4. currentLevel is set
                // before the state change so that PreGameplay listeners can read it.
                currentLevel = levels[static_cast<std::size_t>(((Progress.Level % count) + count) % count)];
                GameState(::GameState::PreGameplay);
                return eng::Wait::EndOfFrame();
            },
            [this] {
                GameState(::GameState::Gameplay);
                Progress.globalLevelDoneCount = SaturatedIncrement(Progress.globalLevelDoneCount);
                return eng::Wait::Done();
            }}));
}

eng::RoutineHandle GameManager::GoToMenuRoutine() {
    // The empty first step delays the Menu broadcasts to the next frame, after the caller has
    // finished.
    return StartRoutine(std::make_unique<eng::SequenceRoutine>(
        std::initializer_list<std::function<eng::Wait()>>{[] { return eng::Wait::NextFrame(); },
                                                          [this] {
                                                              GameState(::GameState::Menu);
                                                              return eng::Wait::Done();
                                                          }}));
}

void GameManager::OnCreate() {
    if (instance() != this) world().Destroy(object());
    Progress = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    Progress.FillData();
    // The player's switch: with haptics off, no request reaches the device.
    eng::Haptics::SetHapticsActive(Progress.hapticOn);
    eng::Application::frameRateCap = 60;
    world().KeepAcrossScenes(object());
}

void GameManager::OnFirstFrame() {
    // The player's haptics setting, from the record, before anything asks for a pulse.
    if (HapticsManager* haptics = HapticsManager::Existing()) haptics->hapticsAllowed = Progress.hapticOn;
    _gameState = ::GameState::Menu;
    GameState(::GameState::Menu);
}

void GameManager::OnAppPause(bool paused) {
    // Resuming needs no save; only entering the pause stamps the time and writes the record.
    if (!paused) return;
    OnQuitTimeSave();
    UpdateProgress();
}

void GameManager::OnAppQuit() {
    OnQuitTimeSave();
    UpdateProgress();
}
