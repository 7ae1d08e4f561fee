/*
 * Polls the game manager's progress record each frame and compares it with the last values shown,
 * so nobody has to announce a change.
 */
#include "game/ui/gui_level_and_coins.h"

#include <string>

#include "game/flow/game_manager.h"

void GUILevelAndCoins::OnEnabled() {
    // Forgets the last values, so the OnFrame call below rewrites the labels at once.
    shownLevel_ = -1;
    shownCoins_ = -1;
    OnFrame();
}

void GUILevelAndCoins::OnFrame() {
    const GameManager* game = GameManager::Existing();
    if (game == nullptr) return;
    // Level counts won levels; the one on screen is the next, numbered from 1.
    const std::int64_t level = static_cast<std::int64_t>(game->Progress.Level) + 1;
    const std::int64_t coins = game->Progress.coins;
    if (level != shownLevel_ && levelText) levelText->text = "Level " + std::to_string(level);
    if (coins != shownCoins_ && coinsText) coinsText->text = std::to_string(coins);
    shownLevel_ = level;
    shownCoins_ = coins;
}
