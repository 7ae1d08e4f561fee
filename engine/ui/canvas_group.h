#pragma once
// A canvas group: alpha, interactability and pointer blocking for a whole UI subtree.
//
// Groups nest: an object's effective alpha is the product of the alphas of every enabled group
// on it and above it, and it is interactable (or blocks the pointer) only when every one of
// those groups says so. Alpha only fades; an invisible group still takes taps unless
// blocksTouches is off.
#include "engine/scene/component.h"

namespace eng {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksTouches = true;
};

// The combined effect of the groups above an object (itself included).
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksTouches = true;

    // This state under one more group (disabled groups change nothing).
    GroupState With(const CanvasGroup& group) const;
    GroupState WithGroupsOf(const SceneObject& object) const;
};

GroupState GroupStateOf(const SceneObject& object);

}  // namespace eng
