/*
 * Copies physics components between two hierarchies by matching object names. CopyComponents
 * flattens both roots into transform lists, then walks the sources, reads the values of each
 * selected kind and adds a new component to the targets of the same name. allToTr is shared with
 * FindByName, which looks up a hinge's body there, so the lists must be filled before any lookup.
 */
#include "game/authoring/copy_components_by_go_name.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/scene/scene_object.h"

namespace {

void Collect(eng::Transform& root, std::vector<eng::Ref<eng::Transform>>& out) {
    out.clear();
    root.object().VisitDepthFirst(true, [&out](eng::SceneObject& object) {
        out.emplace_back(object.transform());
        return true;
    });
}

}  // namespace

void CopyComponentsByGOName::CopyComponents() {
    // Both lists are emptied before the roots are tested, so an unset root leaves an empty list
    // and not the entries of an earlier run. Nothing is copied then, though the closing message is
    // still logged.
    allFromTr.clear();
    allToTr.clear();
    if (fromGO) Collect(fromGO->transform(), allFromTr);
    if (toGO) Collect(toGO->transform(), allToTr);

    // Copies of the lists: adding components never changes the hierarchy, but a target may be
    // its own source when the roots overlap.
    const std::vector<eng::Ref<eng::Transform>> sources = allFromTr;
    const std::vector<eng::Ref<eng::Transform>> targets = allToTr;
    for (const auto& from : sources) {
        if (!from) continue;
        eng::SceneObject& source = from->object();
        // Matching is by exact name and does not stop at the first hit: with two targets called
        // "Arm", a source "Arm" gives its component to both. A source without a namesake adds
        // nothing.
        const auto forEachTarget = [&](auto&& add) {
            for (const auto& to : targets) {
                if (to && to->object().name() == source.name()) add(to->object());
            }
        };
        if (copyBoxColl) {
            if (const auto* box = source.Find<eng::BoxCollider>()) {
                // The values are taken out before anything is added, so the loop over the targets
                // does not read the source component while a target, possibly the same object, is
                // being changed.
                const glm::vec3 size = box->size;
                const glm::vec3 center = box->center;
                forEachTarget([&](eng::SceneObject& target) {
                    auto& added = target.AddComponent<eng::BoxCollider>();
                    added.size = size;
                    added.center = center;
                });
            }
        }
        if (copyCapsuleColl) {
            if (const auto* capsule = source.Find<eng::CapsuleCollider>()) {
                const float radius = capsule->radius;
                const glm::vec3 center = capsule->center;
                const float height = capsule->height;
                const int direction = capsule->direction;
                forEachTarget([&](eng::SceneObject& target) {
                    auto& added = target.AddComponent<eng::CapsuleCollider>();
                    added.radius = radius;
                    added.center = center;
                    added.height = height;
                    added.direction = direction;
                });
            }
        }
        // Bodies are handled before hinges, and parents come before children in the list. A hinge
        // attached to its own parent's body therefore finds the copy already in place when both
        // kinds are selected.
        if (copyRigidbody) {
            if (const auto* body = source.Find<eng::RigidBody>()) {
                const bool kinematic = body->kinematic;
                forEachTarget([&](eng::SceneObject& target) {
                    target.AddComponent<eng::RigidBody>().kinematic = kinematic;
                });
            }
        }
        if (copyHingeJoint) {
            if (const auto* hinge = source.Find<eng::HingeJoint>()) {
                // A hinge held to the world has no connected body to look for.
                const bool connected = static_cast<bool>(hinge->attachedBody);
                // Only the name is kept, because the reference itself points into the source rig.
                // A hinge attached to the source's "Hips" must end up on the target's "Hips", or
                // the two rigs would be tied together.
                const std::string bodyName = connected ? hinge->attachedBody->object().name() : std::string();
                const glm::vec3 axis = hinge->axis;
                const bool limited = hinge->limited;
                const eng::AngleLimits limits = hinge->limits;
                forEachTarget([&](eng::SceneObject& target) {
                    auto& added = target.AddComponent<eng::HingeJoint>();
                    if (connected) added.attachedBody = FindByName(bodyName);
                    added.autoAttachedAnchor = true;
                    added.axis = axis;
                    added.limited = limited;
                    added.limits = limits;
                });
            }
        }
    }
    eng::Log::Message("Copy done!");
}

eng::Ref<eng::RigidBody> CopyComponentsByGOName::FindByName(const std::string& name) const {
    for (const auto& to : allToTr) {
        if (!to || to->object().name() != name) continue;
        eng::RigidBody* body = to->object().Find<eng::RigidBody>();
        // The first object with the name ends the search, with or without a body; the error below
        // is kept for a name that no target has.
        return body != nullptr ? eng::Ref<eng::RigidBody>(body) : eng::Ref<eng::RigidBody>();
    }
    eng::Log::Error("FindByName: Rigidbody " + name + " not found");
    return {};
}
