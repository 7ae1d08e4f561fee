#pragma once
// The menu screen: its prompt, its coin label and the offline-earnings pop-up.
#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/core/singleton_behaviour.h"
#include "game/ui/gui_offline_earning_panel.h"

class GUIMenuPanel : public SingletonBehaviour<GUIMenuPanel> {
public:
    eng::Ref<eng::SceneObject> tapToStartPanel;
    eng::Ref<eng::Text> coinsText;
    eng::Ref<GUIOfflineEarningPanel> offlineEarningPanel;

    void ShowOfflineEarningPanel() { offlineEarningPanel->ShowPanel(); }
};
