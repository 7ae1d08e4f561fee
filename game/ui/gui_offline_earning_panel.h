#pragma once
// The menu's offline-earnings pop-up: shows the level manager's offline coin count and, when
// claimed, adds it to the player's coins (saved with the next save of the record).
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "game/ui/gui_canvas_group_animator.h"

class GUIOfflineEarningPanel : public eng::Component {
public:
    eng::Ref<GUICanvasGroupAnimator> guiCGA;
    eng::Ref<eng::Text> earnCoinsText;

    void ShowPanel();
    void OnClaimButton();
};
