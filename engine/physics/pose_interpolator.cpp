/*
 * Keeps an object at a fixed offset from the rigid body above it: enabling records the offset, and
 * after each frame it is reapplied to the body's interpolated pose.
 */
#include "engine/physics/pose_interpolator.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace eng {
namespace {

RigidBody* BodyAbove(const SceneObject& object) {
    // Starts at the parent, so a body on this same object is never chosen.
    const Transform* parent = object.transform().parent();
    return parent != nullptr ? parent->object().FindInAncestors<RigidBody>() : nullptr;
}

}  // namespace

void PoseInterpolator::OnEnabled() {
    RigidBody* body = BodyAbove(object());
    placed_ = body != nullptr;
    if (!placed_) return;
    const Transform& b = body->transform();
    const Transform& t = transform();
    offsetRotation_ = glm::inverse(b.rotation()) * t.rotation();
    // Held in the body's own axes: unrotated, body x=5 and object x=7 store 2, so an interpolated
    // 5.5 gives 7.5.
    offsetPosition_ = glm::inverse(b.rotation()) * (t.position() - b.position());
    offsetScale_ = t.localScale();
}

void PoseInterpolator::OnAfterFrame() {
    // Looked up anew each frame; with no body found, the transform stays untouched.
    RigidBody* body = placed_ ? BodyAbove(object()) : nullptr;
    if (body == nullptr) return;
    glm::vec3 position;
    glm::quat rotation;
    body->InterpolatedPose(position, rotation);
    transform().SetPosition(position + rotation * offsetPosition_);
    transform().SetRotation(rotation * offsetRotation_);
}

}  // namespace eng
