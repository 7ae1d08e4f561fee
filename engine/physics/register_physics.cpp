/*
 * Ties the physics components to their content form: RegisterPhysicsTypes hands the Registry a
 * name for every component type, and for its fields a JSON key, a member pointer and sometimes an
 * allowed range. Fields shared by colliders or by joints come from two templates that return the
 * builder, so the type's own fields chain on behind them. Joint limits and springs are nested
 * objects, read by the two FieldCodec specialisations. Those must be declared before the
 * registration code uses such fields, or the general codec would be picked.
 */
#include "engine/physics/register_physics.h"

#include "engine/content/registry.h"
#include "engine/physics/joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/pose_interpolator.h"

namespace eng {

// Joint limits and springs in content: {"min": -30, "max": 30} and {"stiffness": 5, "damping": 1}.
template <>
struct FieldCodec<AngleLimits> {
    static void Load(AngleLimits& out, const nlohmann::json& j, LoadContext& ctx) {
        LoadStruct(j, ctx, {{"min", &out.min}, {"max", &out.max}, {"bounciness", &out.bounciness}});
    }
    // Walks the keys present in the JSON, not the members, so a member without a key keeps the
    // value it had: {"min": -30} changes min and leaves max and bounciness alone. AngleSpring
    // borrows this function with its own table of names.
    static void LoadStruct(const nlohmann::json& j, LoadContext& ctx,
                           std::initializer_list<std::pair<const char*, float*>> members) {
        if (!j.is_object()) ctx.Fail("expected an object, found " + JsonTypeName(j));
        for (const auto& [key, value] : j.items()) {
            float* target = nullptr;
            for (const auto& [name, member] : members) {
                if (key == name) target = member;
            }
            // Made before the test for an unknown key, so that both that error and a bad number
            // are reported at the key itself. Fail must not return here, because target is
            // dereferenced right after.
            LoadContext at = ctx.At(key);
            if (target == nullptr) at.Fail("unknown key '" + key + "'");
            FieldCodec<float>::Load(*target, value, at);
        }
    }
};

// Only the table of names differs from the limits; type checks, unknown keys and defaults follow
// the same rules.
template <>
struct FieldCodec<AngleSpring> {
    static void Load(AngleSpring& out, const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<AngleLimits>::LoadStruct(
            j, ctx,
            {{"stiffness", &out.stiffness}, {"damping", &out.damping}, {"targetAngle", &out.targetAngle}});
    }
};

namespace {

// What the solver stays stable with at our step; far beyond anything a plot needs.
constexpr double kMaxMass = 1e6;          // kg
// One bound for both the linear and the angular drag.
constexpr double kMaxDrag = 1e4;          // 1/s
constexpr double kMaxAngularSpeed = 1e4;  // rad/s
constexpr double kMaxLength = 1e6;        // m
constexpr double kMaxSpring = 1e9;        // N/m, N s/m

// Takes and returns the builder typed on the concrete collider, so a caller can go on with fields
// that only T has, such as a radius.
template <typename T>
TypeBuilder<T> ColliderFields(TypeBuilder<T> builder) {
    return builder.Field("trigger", &T::trigger)
        .Field("center", &T::center)
        .Field("friction", &T::friction)
        .Field("bounciness", &T::bounciness);
}

template <typename T>
TypeBuilder<T> JointFields(TypeBuilder<T> builder) {
    return builder.Field("attachedBody", &T::attachedBody)
        .Field("anchor", &T::anchor)
        .Field("attachedAnchor", &T::attachedAnchor)
        .Field("autoAttachedAnchor", &T::autoAttachedAnchor)
        .Field("breakingForce", &T::breakingForce)
        .Field("breakingTorque", &T::breakingTorque)
        .Field("bodiesCollide", &T::bodiesCollide);
}

}  // namespace

void RegisterPhysicsTypes() {
    Registry& r = Registry::Instance();
    // Mass needs a positive range while the drags may be zero: Bullet takes a mass of zero to mean
    // a static body.
    r.Component<RigidBody>("RigidBody")
        .Field("mass", &RigidBody::mass, FieldRange::Positive(kMaxMass))
        .Field("drag", &RigidBody::drag, FieldRange::NotNegative(kMaxDrag))
        .Field("angularDrag", &RigidBody::angularDrag, FieldRange::NotNegative(kMaxDrag))
        .Field("affectedByGravity", &RigidBody::affectedByGravity)
        .Field("kinematic", &RigidBody::kinematic)
        .Field("locks", &RigidBody::locks)
        .Field("velocity", &RigidBody::velocity)
        .Field("angularVelocity", &RigidBody::angularVelocity)
        .Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass)
        .Field("centerOfMass", &RigidBody::centerOfMass)
        .Field("maxAngularSpeed", &RigidBody::maxAngularSpeed, FieldRange::Positive(kMaxAngularSpeed))
        .Field("continuousCollision", &RigidBody::continuousCollision)
        .Method("WakeUp", &RigidBody::WakeUp)
        .Method("Sleep", &RigidBody::Sleep);
    ColliderFields(r.Component<BoxCollider>("BoxCollider")).Field("size", &BoxCollider::size);
    ColliderFields(r.Component<SphereCollider>("SphereCollider"))
        .Field("radius", &SphereCollider::radius, FieldRange::NotNegative(kMaxLength));
    ColliderFields(r.Component<CapsuleCollider>("CapsuleCollider"))
        .Field("radius", &CapsuleCollider::radius, FieldRange::NotNegative(kMaxLength))
        .Field("height", &CapsuleCollider::height, FieldRange::NotNegative(kMaxLength))
        .Field("direction", &CapsuleCollider::direction);
    ColliderFields(r.Component<MeshCollider>("MeshCollider"))
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("uv", &MeshCollider::uv)
        .Field("convex", &MeshCollider::convex)
        .Field("useRendererMesh", &MeshCollider::useRendererMesh)
        .Check([](const MeshCollider& mesh, const LoadContext& ctx) {
            // A mesh taken from the renderer brings its own indices.
            if (mesh.useRendererMesh) return;
            // Errors about the list as a whole are placed at "triangles"; a bad index is placed at
            // its own element further down.
            const LoadContext at = ctx.At("triangles");
            // Indices are read in threes, so 7 of them would leave a triangle with one corner.
            if (mesh.triangles.size() % 3 != 0) at.Fail("three vertex indices a triangle");
            for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
                const int index = mesh.triangles[i];
                // The sign is tested first, so the cast sees no negative number. With 4 vertices,
                // 0 to 3 pass, while -1 and 4 fail.
                if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) {
                    at.At(i).Fail("vertex " + std::to_string(index) + " is not one of the " +
                                  std::to_string(mesh.vertices.size()) + " vertices");
                }
            }
        });
    // Has no fields to author: its offset from the body is taken when it is enabled.
    r.Component<PoseInterpolator>("PoseInterpolator");
    // "limits" and "spring" are objects here, read by the codecs above.
    JointFields(r.Component<HingeJoint>("HingeJoint"))
        .Field("axis", &HingeJoint::axis)
        .Field("limited", &HingeJoint::limited)
        .Field("limits", &HingeJoint::limits)
        .Field("sprung", &HingeJoint::sprung)
        .Field("spring", &HingeJoint::spring);
    // Unlike the hinge's "spring" object, this "spring" is a plain number with a range.
    JointFields(r.Component<SpringJoint>("SpringJoint"))
        .Field("spring", &SpringJoint::spring, FieldRange::NotNegative(kMaxSpring))
        .Field("damper", &SpringJoint::damper, FieldRange::NotNegative(kMaxSpring))
        .Field("minDistance", &SpringJoint::minDistance)
        .Field("maxDistance", &SpringJoint::maxDistance)
        .Field("slack", &SpringJoint::slack);
}

}  // namespace eng
