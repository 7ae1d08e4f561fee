#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Coordinates are y up, left-handed, +z forward, +x right. Euler angles are in degrees and
// applied z, then x, then y (a rotation of +90 degrees about x turns forward to point down).
// Every SceneObject owns exactly one Transform; the transform's children are the transforms of
// the child objects, in sibling order, which is also the engine's depth-first order.
//
// World-space values (matrix, rotation, scale) are cached: a change of a local value or of the
// parent marks the transform and its whole subtree stale, and the next read recomputes them from
// the parent's, with the same arithmetic as an uncached walk up the chain.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class SceneObject;
class Transform;

// Hears which transforms moved, for a module that mirrors poses elsewhere (physics): it watches
// the transforms it mirrors, and every change that leaves a watched transform's world pose stale
// (a write of its own pose or an ancestor's, a new parent) lists that transform here once, with
// the tag it was watched with, until the module takes the list. Taking the list refreshes each
// listed transform's world pose, so that its next change is heard again. A transform that goes
// (or stops being watched) leaves the list.
class PoseWatch {
public:
    PoseWatch() = default;
    PoseWatch(const PoseWatch&) = delete;
    PoseWatch& operator=(const PoseWatch&) = delete;
    ~PoseWatch();

    // Starts watching `t` (listed at once: its pose is new to the watcher); `tag` is the
    // watcher's own, handed back with it. A transform has one watch at a time.
    void Watch(Transform& t, void* tag);
    void Unwatch(Transform& t);

    bool empty() const { return changed_.empty(); }
    // The tags of the transforms that moved since the last call, in the order they moved (the
    // list is reused: `out` is swapped with it, cleared first).
    void Take(std::vector<void*>& out);

private:
    friend class Transform;
    void Forget(Transform& t);
    std::vector<Transform*> changed_;
    std::vector<Transform*> watched_;  // to let go of them when the watch goes
};

// Quaternion for Euler angles in degrees (z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Euler angles in degrees (x in -90..90, y and z in 0..360) of a rotation.
glm::vec3 QuatToEuler(const glm::quat& rotation);

class Transform : public Trackable {
public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    ~Transform();

    SceneObject& object() const { return *object_; }

    // Local space (relative to the parent).
    const glm::vec3& positionInParent() const { return positionInParent_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerDegrees() const { return QuatToEuler(localRotation_); }
    void SetPositionInParent(const glm::vec3& p) {
        positionInParent_ = p;
        PoseChanged();
    }
    void SetLocalRotation(const glm::quat& r) {
        localRotation_ = glm::normalize(r);
        PoseChanged();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        PoseChanged();
    }
    void SetLocalEulerDegrees(const glm::vec3& degrees) {
        localRotation_ = EulerToQuat(degrees);
        PoseChanged();
    }

    // World space.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerDegrees() const { return QuatToEuler(rotation()); }
    glm::vec3 worldScale() const;
    void SetPosition(const glm::vec3& worldPosition);
    void SetRotation(const glm::quat& worldRotation);
    void SetEulerDegrees(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorld() const {
        if (worldStale_) RefreshWorld();
        return worldMatrix_;
    }
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 PointToWorld(const glm::vec3& local) const;
    glm::vec3 PointToLocal(const glm::vec3& world) const;
    glm::vec3 DirectionToWorld(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 DirectionToLocal(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    // Hierarchy. parent() is nullptr for a root. SetParent keeps the world pose by default.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const;  // throws std::out_of_range
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // A descendant by "Name" or "Child/Grandchild" path, or nullptr.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;

    // Counts every change of any transform's parent, process-wide: caches of the hierarchy
    // (which collider belongs to which body) compare it to notice a reparenting.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // Counts every write of any transform's pose or parent, process-wide: a cache of poses
    // (physics) that sees it unchanged knows that nothing has moved.
    static std::uint64_t poseVersion() { return poseVersion_; }

private:
    friend class SceneObject;
    friend class World;
    friend class PoseWatch;
    void DetachFromParent();
    // Marks this transform and its subtree stale. A stale transform's subtree is stale already,
    // so the walk stops there.
    void MarkWorldStale() {
        if (worldStale_) return;
        worldStale_ = true;
        if (watch_ != nullptr && !watchListed_) {
            watchListed_ = true;
            watch_->changed_.push_back(this);
        }
        for (Transform* child : children_) child->MarkWorldStale();
    }
    void RefreshWorld() const;
    // Every write of a local value: physics notices poses that changed, the cache goes stale.
    void PoseChanged() {
        ++poseVersion_;
        MarkWorldStale();
    }

    SceneObject* object_;  // the owner; outlives its transform
    glm::vec3 positionInParent_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;       // not owned: the parent object's transform
    std::vector<Transform*> children_;  // not owned: the child objects' transforms
    static inline std::uint64_t hierarchyVersion_ = 0;
    // The world-space cache, valid while !worldStale_.
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool worldStale_ = true;
    bool watchListed_ = false;    // in watch_->changed_
    PoseWatch* watch_ = nullptr;  // not owned
    void* watchTag_ = nullptr;
    std::uint32_t watchIndex_ = 0;  // in watch_->watched_
    static inline std::uint64_t poseVersion_ = 0;
};

}  // namespace eng
