#pragma once
// Reports the player's way through the game to the analytics service as progression events:
// play starts on the manager's first frame and ends on every application pause; levels start,
// complete or fail; stages within a level start, complete or fail.
//
//   progression 1: "game"
//   progression 2: "level_" + level number
//   progression 3: " Coins: " + stars (level completion) or stage + "_" + tower (stage events)
//
// The first manager of a scene is the one in use; a later one removes its own component (its
// object stays) and sends nothing in the meantime.
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

class GameAnalyticsManager : public eng::Component {
public:
    // The manager in use, or nullptr when the scene has none: callers send only if it exists.
    static GameAnalyticsManager* instance() { return _instance.get(); }

    void GameStartEvent();
    void GameEndEvent();
    void LevelStartEvent(int level);
    void LevelCompleteEvent(int level, int stars);
    void LevelFailedEvent(int level);
    void StageStartEvent(int level, const std::string& stage, const std::string& tower);
    void StageCompleteEvent(int level, const std::string& stage, const std::string& tower, bool perfect);
    void StageFailedEvent(int level, const std::string& stage, const std::string& tower);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAppPause(bool paused) override;

private:
    bool InUse() const { return _instance.get() == this; }

    static inline eng::Ref<GameAnalyticsManager> _instance;
};
