#pragma once
// Registers the physics components and their content fields (Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, HingeJoint, SpringJoint).
namespace eng {
void RegisterPhysicsTypes();
}
