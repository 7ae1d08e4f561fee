/*
 * Runs the per-frame camera step: age the running blend, pick the winning virtual camera, start a
 * switch if it is not the one shown, then compute and write the pose. Cameras and shakes come from
 * the shared enabled lists, so no scene search happens here. pose_ is kept from frame to frame
 * without the shake, which is added only on writing, so offsets do not build up in it.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/camera.h"
#include "engine/camera/enabled_list.h"
#include "engine/camera/impulse_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {

CameraBlendDefinition CameraBrain::BlendFor(const std::string& fromName, const std::string& toName) const {
    if (customBlends) {
        if (const CustomBlend* custom = customBlends->Find(fromName, toName)) return custom->definition();
    }
    return defaultBlend;
}

VirtualCamera* CameraBrain::ChooseLiveCamera() const {
    VirtualCamera* best = nullptr;
    std::uint64_t bestOrder = 0;
    camera_detail::EnabledList<VirtualCamera>::ForEachInWorld(world(), [&](VirtualCamera& camera) {
        // Asked before comparing, since the call itself may renew the stamp of a camera whose
        // priority field was written directly. With priorities 10, 20, 20 and orders 7, 3, 5 the
        // third camera wins.
        const std::uint64_t order = camera.activationOrder();
        if (best == nullptr || camera.priority > best->priority ||
            (camera.priority == best->priority && order > bestOrder)) {
            best = &camera;
            bestOrder = order;
        }
    });
    return best;
}

void CameraBrain::StartSwitch(VirtualCamera* next) {
    VirtualCamera* previous = live_.get();  // nullptr when there was none or it was destroyed
    const std::string fromName = liveName_;
    live_ = Ref<VirtualCamera>(next);
    // liveName_ and hasPose_ keep their values here, so a camera that appears later can still
    // blend from the last pose and is looked up under the old name.
    if (next == nullptr) {
        blend_.reset();  // nothing to show: the last pose stays
        return;
    }
    liveName_ = next->object().name();
    const CameraBlendDefinition definition = BlendFor(fromName, liveName_);
    if (!hasPose_ || definition.IsCut()) {
        blend_.reset();
        return;
    }
    // Mid-blend, or with the previous camera gone, start from what is on screen.
    fromFrozen_ = blend_.has_value() || previous == nullptr;
    fromPose_ = fromFrozen_ ? pose_ : previous->ComputePose();
    blend_ = CameraBlend{
        Ref<VirtualCamera>(previous), Ref<VirtualCamera>(next), fromName, liveName_, definition, 0.0f};
}

glm::vec3 CameraBrain::ImpulseOffset() const {
    glm::vec3 sum(0.0f);
    camera_detail::EnabledList<ImpulseSource>::ForEachInWorld(
        world(), [&sum](const ImpulseSource& source) { sum += source.CurrentOffset(); });
    return sum;
}

void CameraBrain::OnAfterFrame() {
    const FrameClock& clock = world().clock();
    if (blend_) {
        blend_->elapsed += ignoreTimeScale ? clock.realDelta() : clock.gameDelta();
        // A finished blend is dropped before the choice below; left in place, it would make a
        // switch in this same frame count as an interruption and freeze its start pose.
        if (blend_->elapsed >= blend_->definition.time) blend_.reset();
    }

    VirtualCamera* next = ChooseLiveCamera();
    if (next != live_.get()) StartSwitch(next);

    if (VirtualCamera* shown = live_.get()) {
        const CameraPose target = shown->ComputePose();
        if (blend_) {
            if (!fromFrozen_ && blend_->from) fromPose_ = blend_->from->ComputePose();
            pose_ = CameraPose::Lerp(fromPose_, target, blend_->progress());
        } else {
            pose_ = target;
        }
        hasPose_ = true;
    }
    // Nothing is written before the first live camera has been shown; after that, shakes still
    // move the last pose even when no camera is live.
    if (hasPose_) Apply(ImpulseOffset());
}

void CameraBrain::Apply(const glm::vec3& impulse) {
    Transform& own = transform();
    own.SetPosition(pose_.position + impulse);
    own.SetRotation(pose_.rotation);
    if (Camera* camera = object().Find<Camera>()) camera->verticalFov = pose_.verticalFov;
}

}  // namespace eng
