#include "game/ui/gui_offline_earning_panel.h"

#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"

void GUIOfflineEarningPanel::ShowPanel() {
    // Appended piece by piece: g++ 12 at -O2 warns falsely (-Wrestrict) on "$" + text.
    std::string amount = "$";
    amount.append(std::to_string(LevelManager::instance()->coinsOfflineCollected));
    earnCoinsText->text = amount;
    // On real time: the menu that shows it stands over a paused game.
    guiCGA->OpenPanel(true);
}

void GUIOfflineEarningPanel::OnClaimButton() {
    LevelManager& levels = *LevelManager::instance();
    GameManager::instance()->Progress.AddCoins(levels.coinsOfflineCollected);
    // Zeroed after the credit, so a further tap adds 0.
    levels.coinsOfflineCollected = 0;
    guiCGA->ClosePanel();
}
