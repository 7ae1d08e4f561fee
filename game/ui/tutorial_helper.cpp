/*
 * Passes the call on to the TutorialManager instance and keeps no state.
 */
#include "game/ui/tutorial_helper.h"

#include "game/ui/tutorial_manager.h"

void TutorialHelper::HideTutorial() { TutorialManager::instance()->HideTutorial(); }
