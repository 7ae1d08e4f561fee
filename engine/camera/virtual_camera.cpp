/*
 * Computes a virtual camera's pose on demand and keeps the stamp that settles ties. Enabling
 * stamps the camera and adds it to the shared list the brain walks; disabling takes it off.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/enabled_list.h"
#include "engine/scene/look_rotation.h"

namespace eng {
namespace {

// Process-wide, so the order stays meaningful whatever order the worlds' cameras run in.
std::uint64_t g_nextActivationOrder = 1;

}  // namespace

void VirtualCamera::SetPriority(int value) {
    priority = value;
    Stamp();
}

void VirtualCamera::Stamp() {
    activationOrder_ = g_nextActivationOrder++;
    stampedPriority_ = priority;
}

std::uint64_t VirtualCamera::activationOrder() {
    // Only the value at the last stamp is compared: a field changed from 10 to 20 and back between
    // two calls goes unnoticed.
    if (priority != stampedPriority_) Stamp();
    return activationOrder_;
}

CameraPose VirtualCamera::ComputePose() const {
    CameraPose pose;
    const Transform& own = transform();
    pose.position = follow ? follow->position() + followOffset : own.position();
    pose.rotation = own.rotation();
    if (lookAt) {
        const glm::vec3 direction = lookAt->position() + lookAtOffset - pose.position;
        // A target at the camera's own position gives no direction to look along, so the object's
        // rotation stays.
        if (glm::length(direction) > 1e-6f) pose.rotation = LookRotation(direction);
    }
    pose.verticalFov = verticalFov;
    return pose;
}

void VirtualCamera::OnEnabled() {
    Stamp();
    camera_detail::EnabledList<VirtualCamera>::Add(*this);
}

void VirtualCamera::OnDisabled() { camera_detail::EnabledList<VirtualCamera>::Remove(*this); }

}  // namespace eng
