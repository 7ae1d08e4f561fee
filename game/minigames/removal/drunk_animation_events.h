#pragma once
// Animation events of a drunk's animator (on the animator's object): the end of the idle clip
// sends the drunk walking.
#include "engine/scene/component.h"

class DrunkAnimationEvents : public eng::Component {
public:
    void OnIdleDone();
};
