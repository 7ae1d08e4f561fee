#pragma once
// Connects the game to the social network's client: initialises it on the first frame (or
// reports the app launch at once when it is already initialised), freezes game time while the
// network hides the game behind its own screens, and offers two standard app events.
//
// The first manager of a scene is the one in use; a later one removes its own component (its
// object stays) and does nothing in the meantime.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

class FacebookManager : public eng::Component {
public:
    // The manager in use, or nullptr when the scene has none.
    static FacebookManager* instance() { return _instance.get(); }

    // The client's callbacks.
    void OnInitComplete();
    void OnHideGame(bool isGameShown);

    // App events: "fb_mobile_tutorial_completion", and "fb_mobile_level_achieved" summing `lvl`.
    void TutorialDoneEvent();
    void TutorialDoneEvent(int lvl);

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    bool InUse() const { return _instance.get() == this; }

    static inline eng::Ref<FacebookManager> _instance;
};
