#pragma once
// Registers the physics components and their content fields (RigidBody, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, HingeJoint, SpringJoint).
namespace eng {
void RegisterPhysicsTypes();
}
