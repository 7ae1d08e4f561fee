/*
 * Builds progression events out of level, stage and result, and hands them to the analytics
 * client. The manager in use initialises the client on its first frame and sends the start of play
 * right after; the level and stage methods are left to callers. Those methods do not test which
 * manager they run on, so only the lifecycle methods hold a duplicate back.
 */
#include "game/services/game_analytics_manager.h"

#include "engine/platform/analytics_client.h"
#include "engine/scene/world.h"
#include "game/core/first_instance.h"

namespace {

using eng::AnalyticsClient;
using eng::ProgressionStatus;

constexpr const char* kGame = "game";

std::string LevelText(int level) { return "level_" + std::to_string(level); }
// Both parts are joined as they come: "2" and "b" give "2_b".
std::string StageText(const std::string& stage, const std::string& tower) { return stage + "_" + tower; }

}  // namespace

void GameAnalyticsManager::OnCreate() {
    if (!ClaimFirstInstance(_instance, *this)) world().Destroy(*this);
}

void GameAnalyticsManager::OnFirstFrame() {
    // A duplicate goes at the end of a frame; one made before that frame began (with the scene)
    // sees its first frame before then and must not send a second start of play.
    if (!InUse()) return;
    AnalyticsClient::Initialize();
    GameStartEvent();
}

void GameAnalyticsManager::OnAppPause(bool paused) {
    // Resuming sends nothing, so two pauses in one run give two completions after a single start.
    if (paused && InUse()) GameEndEvent();
}

void GameAnalyticsManager::GameStartEvent() {
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, kGame);
}

void GameAnalyticsManager::GameEndEvent() {
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, kGame);
}

void GameAnalyticsManager::LevelStartEvent(int level) {
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, kGame, LevelText(level));
}

void GameAnalyticsManager::LevelCompleteEvent(int level, int stars) {
    // The star count travels as text in the third progression: level 3 with 2 stars sends
    // "level_3" and " Coins: 2", leading space included.
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, kGame, LevelText(level),
                                         " Coins: " + std::to_string(stars));
}

void GameAnalyticsManager::LevelFailedEvent(int level) {
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Fail, kGame, LevelText(level));
}

void GameAnalyticsManager::StageStartEvent(int level, const std::string& stage, const std::string& tower) {
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Start, kGame, LevelText(level),
                                         StageText(stage, tower));
}

void GameAnalyticsManager::StageCompleteEvent(int level, const std::string& stage, const std::string& tower,
                                              bool perfect) {
    // The last argument carries the result as a number, 1 for perfect and 0 otherwise.
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Complete, kGame, LevelText(level),
                                         StageText(stage, tower), perfect ? 1 : 0);
}

void GameAnalyticsManager::StageFailedEvent(int level, const std::string& stage, const std::string& tower) {
    AnalyticsClient::NewProgressionEvent(ProgressionStatus::Fail, kGame, LevelText(level),
                                         StageText(stage, tower));
}
