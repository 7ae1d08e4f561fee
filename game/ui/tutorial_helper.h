#pragma once
// Offers the tutorial hint's hide to any object: content binds TutorialHelper.HideTutorial to
// a button's click list or to an animation event.
#include "engine/scene/component.h"

class TutorialHelper : public eng::Component {
public:
    void HideTutorial();
};
