/*
 * Keeps a fixed table of old content names and answers lookups in it. A row is found by exact
 * match on both its owner text and its old name, so the same word can be retired in one place and
 * current in another. The two hint functions turn a match into the tail of an error line and give
 * empty text otherwise, so a caller can append the result without testing it. Nothing here changes
 * at run time, and no order of calls is needed.
 */
#include "engine/content/retired_names.h"

#include <array>

namespace eng {
namespace {

// One row per old name and where it stood. Rows of a component type apply to that type only:
// "spring" and "damper" are still a spring joint's own fields, while a hinge's spring struct
// calls them "stiffness" and "damping".
constexpr RetiredName kRetired[] = {
    {"MeshRenderer", "castShadows", "castsShadow"},
    {"MeshRenderer", "receiveShadows", "showsShadows"},
    {"RigidBody", "useGravity", "affectedByGravity"},
    {"RigidBody", "isKinematic", "kinematic"},
    {"RigidBody", "constraints", "locks"},
    {"RigidBody/locks=", "FreezePositionX", "LockMoveX"},
    {"RigidBody/locks=", "FreezePositionY", "LockMoveY"},
    {"RigidBody/locks=", "FreezePositionZ", "LockMoveZ"},
    {"RigidBody/locks=", "FreezeRotationX", "LockTurnX"},
    {"RigidBody/locks=", "FreezeRotationY", "LockTurnY"},
    {"RigidBody/locks=", "FreezeRotationZ", "LockTurnZ"},
    {"RigidBody/locks=", "FreezePosition", "LockMove"},
    {"RigidBody/locks=", "FreezeRotation", "LockTurn"},
    {"RigidBody/locks=", "FreezeAll", "LockAll"},
    {"HingeJoint", "connectedBody", "attachedBody"},
    {"HingeJoint", "connectedAnchor", "attachedAnchor"},
    {"HingeJoint", "autoConfigureConnectedAnchor", "autoAttachedAnchor"},
    {"HingeJoint", "breakForce", "breakingForce"},
    {"HingeJoint", "breakTorque", "breakingTorque"},
    {"HingeJoint", "enableCollision", "bodiesCollide"},
    {"HingeJoint", "useLimits", "limited"},
    {"HingeJoint", "useSpring", "sprung"},
    {"HingeJoint/spring", "spring", "stiffness"},
    {"HingeJoint/spring", "damper", "damping"},
    {"HingeJoint/spring", "targetPosition", "targetAngle"},
    {"SpringJoint", "connectedBody", "attachedBody"},
    {"SpringJoint", "connectedAnchor", "attachedAnchor"},
    {"SpringJoint", "autoConfigureConnectedAnchor", "autoAttachedAnchor"},
    {"SpringJoint", "breakForce", "breakingForce"},
    {"SpringJoint", "breakTorque", "breakingTorque"},
    {"SpringJoint", "enableCollision", "bodiesCollide"},
    {"SpringJoint", "tolerance", "slack"},
    {"Camera", "fieldOfView", "verticalFov"},
    {"Camera", "nearClipPlane", "near"},
    {"Camera", "farClipPlane", "far"},
    {"VirtualCamera", "fieldOfView", "verticalFov"},
    {"Canvas", "referenceResolution", "designSize"},
    {"Canvas", "matchWidthOrHeight", "heightWeight"},
    {"CanvasGroup", "blocksRaycasts", "blocksTouches"},
    {"UiRect", "anchorMin", "anchorLow"},
    {"UiRect", "anchorMax", "anchorHigh"},
    {"UiRect", "pivot", "origin"},
    {"UiRect", "anchoredPosition", "offset"},
    {"UiRect", "sizeDelta", "size"},
    {"Image", "raycastTarget", "takesTouches"},
    {"Text", "raycastTarget", "takesTouches"},
    {"ParticleSystem", "startLifetime", "lifetime"},
    {"ParticleSystem", "startSpeed", "speed"},
    {"ParticleSystem", "maxParticles", "capacity"},
    {"ParticleSystem", "emission", "emitter"},
    {"ParticleSystem/emitter", "rateOverTime", "perSecond"},
    {"ParticleSystem/emitter", "burstCount", "burst"},
    {"ParticleSystem", "startColor", "color"},
    {"ParticleSystem", "startSize", "size"},
    {"BoxCollider", "isTrigger", "trigger"},
    {"SphereCollider", "isTrigger", "trigger"},
    {"CapsuleCollider", "isTrigger", "trigger"},
    {"MeshCollider", "isTrigger", "trigger"},
    {"property=", "localPosition", "positionInParent"},
    {"type=", "Trigger", "Signal"},
    {"property=", "anchoredPosition", "offset"},
    {"layer", "Ignore Raycast", "NoRays"},
};

}  // namespace

// The span views a constexpr table with static storage, so it stays valid for the whole run.
std::span<const RetiredName> RetiredNames() { return kRetired; }

// Scans the rows in order and returns a view of a string literal, which the caller may keep. The
// owner decides: "spring" at "HingeJoint/spring" gives "stiffness", while "spring" at
// "SpringJoint" gives an empty view.
std::string_view RenamedTo(std::string_view owner, std::string_view name) {
    for (const RetiredName& row : kRetired) {
        if (row.owner == owner && row.oldName == name) return row.newName;
    }
    return {};
}

std::string RetiredNameHint(std::string_view owner, std::string_view name) {
    const std::string_view now = RenamedTo(owner, name);
    // An empty view doubles as "no such row", so a row's new name must never be empty.
    if (now.empty()) return {};
    return "; it is now '" + std::string(now) + "' (tidyplot-author migrate DIR converts a content folder)";
}

// For callers that have a bad value but not the owner it belongs to. The first matching row in
// table order supplies the hint, so an old value listed under two owners would report the earlier
// one.
std::string RetiredValueHint(std::string_view value) {
    for (const RetiredName& row : kRetired) {
        // The trailing '=' marks rows about values and keeps field names out: "anchoredPosition"
        // skips its "UiRect" row and matches the "property=" one. The "layer" row has no '=' and
        // is never matched here.
        if (row.owner.ends_with('=') && row.oldName == value) return RetiredNameHint(row.owner, value);
    }
    return {};
}

}  // namespace eng
