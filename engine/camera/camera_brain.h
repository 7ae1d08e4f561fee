#pragma once
// The camera brain: sits on the rendering camera and, each OnAfterFrame, shows the live virtual
// camera of its world.
//
// The live camera is the enabled virtual camera (on an active object) of highest priority;
// among equals, the one enabled or prioritised most recently (VirtualCamera::activationOrder).
// When it changes, the brain blends from the pose it showed to the new camera's pose:
//   - the first live camera, and a switch whose blend is a cut, show the new camera at once;
//   - the previous camera is the one shown last, even if it has since been disabled or
//     destroyed (then the blend starts from the pose shown last);
//   - otherwise the blend is the custom blend list's entry for (previous name, new name) if it
//     has one, else `defaultBlend`, read at the moment of the switch, so a caller may replace
//     the default blend just before it changes priorities;
//   - while the previous camera still exists the blend follows its moving pose; a switch that
//     interrupts a blend starts from the pose shown at that moment.
// The result, plus the summed offset of every enabled ImpulseSource of the world, is written
// into this object's transform and the Camera's field of view. With no live camera the last
// pose stays.
//
// Time: blends run on unscaled (real) time unless `ignoreTimeScale` is false, so slow motion
// does not stretch a camera move, as the flow's own delays are not stretched either.
//
// The switch frame shows the blend's start pose; each later OnAfterFrame advances it by that
// frame's delta until it completes.
#include <optional>
#include <string>

#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_pose.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace eng {

// A running blend. `from` reads empty once the previous camera is gone; the names stay.
struct CameraBlend {
    Ref<VirtualCamera> from;
    Ref<VirtualCamera> to;
    std::string fromName;
    std::string toName;
    CameraBlendDefinition definition;
    float elapsed = 0.0f;  // seconds

    float progress() const { return BlendFraction(definition.style, elapsed / definition.time); }
};

class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend{BlendStyle::EaseInOut, 2.0f};
    Ref<CustomBlendList> customBlends;  // may be empty: then every switch uses defaultBlend
    bool ignoreTimeScale = true;

    bool IsBlending() const { return blend_.has_value(); }
    // The running blend, or nullptr. Valid for the calling moment only.
    const CameraBlend* ActiveBlend() const { return blend_ ? &*blend_ : nullptr; }
    // The camera shown (the blend's target while blending); empty before the first one.
    Ref<VirtualCamera> ActiveVirtualCamera() const { return live_; }
    // The pose written last, without the impulse offset.
    const CameraPose& CurrentPose() const { return pose_; }

    // The blend a switch between these two camera names would use.
    CameraBlendDefinition BlendFor(const std::string& fromName, const std::string& toName) const;

    void OnAfterFrame() override;

private:
    VirtualCamera* ChooseLiveCamera() const;
    void StartSwitch(VirtualCamera* next);
    glm::vec3 ImpulseOffset() const;
    void Apply(const glm::vec3& impulse);

    Ref<VirtualCamera> live_;
    std::string liveName_;  // of the camera shown last, kept after it is gone
    std::optional<CameraBlend> blend_;
    CameraPose fromPose_;      // the blend's start pose; follows `from` while it lives
    bool fromFrozen_ = false;  // true when the blend started mid-blend: fromPose_ stays
    CameraPose pose_;
    bool hasPose_ = false;
};

}  // namespace eng
