#pragma once
// A virtual camera: a pose that the camera brain shows when it is the live camera (the
// active one of highest priority).
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace eng {

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    float fieldOfView = 60.0f;
};

}  // namespace eng
