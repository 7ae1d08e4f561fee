#pragma once
// What a contact message carries (Component::OnContactBegin/Stay/Exit).
//
// A Contact is built for each side of a touching pair of colliders after a fixed step and
// handed to the components of that side's objects. Its references are weak: a collider or body
// destroyed while the message is handled reads empty, like any other Ref.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ref.h"

namespace eng {

class Collider;
class SceneObject;
class RigidBody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   // world direction from the other collider towards this one
    float separation = 0.0f;  // negative while the colliders overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Contact {
    // The other side: its collider, its body (empty for a static collider), and the object that
    // stands for it (the body's object when it has a body, else the collider's object).
    Ref<Collider> collider;
    Ref<RigidBody> rigidBody;
    Ref<SceneObject> object;
    Ref<Transform> transform;
    // Contact points of the pair this step; empty in OnContactEnd.
    std::vector<ContactPoint> contacts;
    // This body's velocity minus the other's, at the end of the step (zero on exit).
    glm::vec3 relativeVelocity{0.0f};
    // Total impulse the solver applied along the contact normals this step.
    glm::vec3 impulse{0.0f};

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Throws std::out_of_range for an index outside 0..contactCount()-1.
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace eng
