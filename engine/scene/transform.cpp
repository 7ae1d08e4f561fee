/*
 * Turns local position, rotation and scale into world values and back, and tells a watcher which
 * poses moved. Setters write only local values and mark the subtree stale, and the next world read
 * refreshes the parent first and then this transform. So a fresh transform has fresh ancestors,
 * which is why marking may stop at a stale one. A stale mark also puts a watched transform on its
 * watch's change list, and taking that list refreshes the poses to arm the next notice.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/scene/scene_object.h"

namespace eng {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z applied first, then x, then y
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; with R(row, column) = m[column][row]:
    // R(1,2) = -sin x, R(0,2) / R(2,2) = tan y, R(1,0) / R(1,1) = tan z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.8 degrees of straight up or down, cos x is too near zero for the two
    // quotients to be reliable.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: z is folded into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    // Brings an angle into 0..360, so -90 becomes 270. Values from 359.9995 up become 0, so that
    // rounding noise around zero doesn't read as a full turn.
    auto wrap = [](float degrees) {
        float w = std::fmod(degrees, 360.0f);
        if (w < 0.0f) w += 360.0f;
        if (w >= 359.9995f) w = 0.0f;
        return w;
    };
    return {glm::degrees(x), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Transform::~Transform() {
    if (watch_ != nullptr) watch_->Unwatch(*this);
}

PoseWatch::~PoseWatch() {
    // Transforms may outlive the watch; without this their destructors would call into a dead one.
    for (Transform* t : watched_) {
        t->watch_ = nullptr;
        t->watchTag_ = nullptr;
        t->watchListed_ = false;
    }
}

void PoseWatch::Watch(Transform& t, void* tag) {
    // Leaving the old watch clears the pointer and the listed flag, so the steps below enter the
    // transform here as new. Watching again with the same watch only replaces the tag and lists it
    // if needed.
    if (t.watch_ != nullptr && t.watch_ != this) t.watch_->Unwatch(t);
    if (t.watch_ == nullptr) {
        t.watchIndex_ = static_cast<std::uint32_t>(watched_.size());
        watched_.push_back(&t);
    }
    t.watch_ = this;
    t.watchTag_ = tag;
    if (!t.watchListed_) {
        t.watchListed_ = true;
        changed_.push_back(&t);
    }
}

void PoseWatch::Unwatch(Transform& t) {
    if (t.watch_ != this) return;
    Forget(t);
    // The last entry fills the gap, so removal needs no search: taking A out of [A, B, C] leaves
    // [C, B], with C's index now 0.
    Transform* last = watched_.back();
    watched_[t.watchIndex_] = last;
    last->watchIndex_ = t.watchIndex_;
    watched_.pop_back();
    t.watch_ = nullptr;
    t.watchTag_ = nullptr;
}

void PoseWatch::Forget(Transform& t) {
    if (!t.watchListed_) return;
    t.watchListed_ = false;
    // Erases in place instead of swapping, because Take hands tags out in the order of the
    // changes.
    changed_.erase(std::remove(changed_.begin(), changed_.end(), &t), changed_.end());
}

void PoseWatch::Take(std::vector<void*>& out) {
    out.clear();
    for (Transform* t : changed_) {
        t->watchListed_ = false;
        // Fresh again, so that the next change of it or of an ancestor marks it stale (and lists
        // it) once more: a stale transform's subtree is never walked twice.
        t->localToWorld();
        out.push_back(t->watchTag_);
    }
    changed_.clear();
}

void Transform::RefreshWorld() const {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), positionInParent_) *
                            glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_ != nullptr) {
        // Reading the parent's matrix refreshes stale ancestors up the chain before the parent's
        // other values are used.
        worldMatrix_ = parent_->localToWorld() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        // A per-axis product that ignores rotation: under a parent scaled (2, 1, 1), a child
        // turned 90 degrees about z still reports (2, 1, 1), while the matrix stretches its y
        // axis.
        worldScale_ = parent_->worldScale() * localScale_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

glm::vec3 Transform::position() const {
    // Goes through the parent's matrix, so this transform's own cache may stay stale.
    return parent_ != nullptr ? parent_->PointToWorld(positionInParent_) : positionInParent_;
}

glm::quat Transform::rotation() const {
    if (worldStale_) RefreshWorld();
    return worldRotation_;
}

glm::vec3 Transform::worldScale() const {
    if (worldStale_) RefreshWorld();
    return worldScale_;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
    positionInParent_ = parent_ != nullptr ? parent_->PointToLocal(worldPosition) : worldPosition;
    PoseChanged();
}

void Transform::SetRotation(const glm::quat& worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left: under a
    // parent turned 30 degrees about y, a world turn of 90 is stored as 60.
    localRotation_ = glm::normalize(parent_ != nullptr ? glm::inverse(parent_->rotation()) * worldRotation
                                                       : worldRotation);
    PoseChanged();
}

glm::vec3 Transform::PointToWorld(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::PointToLocal(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too. The throw
    // comes before any change, leaving the hierarchy intact.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        throw std::invalid_argument("Cannot make '" + object_->name() + "' a child of its own descendant '" +
                                    newParent->object().name() + "'.");
    }
    // World values and activity depend on the old parent, so they are read before the link is cut.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 oldWorldScale = worldScale();
    const bool wasActive = object_->isActiveInTree();
    DetachFromParent();
    ++hierarchyVersion_;
    ++poseVersion_;
    parent_ = newParent;
    if (newParent != nullptr) newParent->children_.push_back(this);
    // Needed even when the pose isn't kept: the local values stay as they are, but now give a
    // different world pose under the new parent.
    MarkWorldStale();
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ != nullptr ? parent_->worldScale() : glm::vec3(1.0f);
        // Undoes the new parent's scale per axis: a world scale of 6 under a parent of 2 is stored
        // as 3. An axis the parent flattens to 0 gets 0 instead of a division by zero.
        localScale_ = glm::vec3(parentScale.x != 0.0f ? oldWorldScale.x / parentScale.x : 0.0f,
                                parentScale.y != 0.0f ? oldWorldScale.y / parentScale.y : 0.0f,
                                parentScale.z != 0.0f ? oldWorldScale.z / parentScale.z : 0.0f);
        MarkWorldStale();
    }
    object_->OnHierarchyActivityMaybeChanged(wasActive);
}

// Cuts the link on both sides and keeps the order of the remaining siblings. The cached world
// values aren't marked stale here; SetParent does that once the new parent is set.
void Transform::DetachFromParent() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    ++poseVersion_;
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("no child at index " + std::to_string(index) + ": '" + object_->name() +
                                "' has " + std::to_string(childCount()) + " children");
    }
    return *children_[static_cast<std::size_t>(index)];
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    // Walked with views of the path, never copies: animators look their tracks up every frame.
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (std::string_view(child->object().name()) != head) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name, so a failed branch doesn't end the search: for "A/B" with two
        // children named A, the second is tried when the first has no B.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list, so its 0 says nothing about its order among other roots.
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace eng
