#pragma once
// The base of the five subtask kinds: its own virtual camera (made not-live at creation and
// selected by "ChangeCamera" when the subtask starts) and the completion effect at its tool
// centre.
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class MinigameSubtask : public eng::Component {
public:
    eng::Ref<eng::VirtualCamera> myVirtualCamera;
    eng::Ref<eng::Transform> ToolCenterPositionTransform;

    // The creation step; kinds that add their own call this first.
    void OnCreate() override;
    // Blends to this subtask's camera. Kinds that replace it begin with the same broadcast.
    virtual void StartSubtask();
    // The completion effect; kinds call this first, then clean up.
    virtual void SubtaskDone();
    // The player ended this subtask with the done button, just before it is marked done.
    virtual void OnDoneButtonClicked() {}

protected:
    void BroadcastOwnCamera();
    // Car subtasks put the effect on the ground below the tool centre.
    virtual bool DoneEffectOnGround() const { return false; }
};
