#pragma once
// How RigidBody::AddForce and AddTorque read their vector.
#include "engine/core/enum_names.h"

namespace eng {

enum class ForceUnit {
    Newtons,                 // a force, applied over the fixed step: dv = F dt / m
    MetresPerSecondSquared,  // an acceleration over the step, whatever the mass: dv = a dt
    NewtonSeconds,           // an impulse, at once: dv = J / m
    MetresPerSecond,         // a velocity change, at once, whatever the mass: dv = v
};

// Axes a body may not move along or turn about. Combine with |.
enum class RigidBodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

inline RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidBodyConstraints set, RigidBodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace eng

ENG_ENUM_NAMES(eng::ForceUnit, {eng::ForceUnit::Newtons, "Newtons"},
               {eng::ForceUnit::MetresPerSecondSquared, "MetresPerSecondSquared"},
               {eng::ForceUnit::NewtonSeconds, "NewtonSeconds"},
               {eng::ForceUnit::MetresPerSecond, "MetresPerSecond"})
ENG_ENUM_NAMES(eng::RigidBodyConstraints, {eng::RigidBodyConstraints::None, "None"},
               {eng::RigidBodyConstraints::FreezePositionX, "FreezePositionX"},
               {eng::RigidBodyConstraints::FreezePositionY, "FreezePositionY"},
               {eng::RigidBodyConstraints::FreezePositionZ, "FreezePositionZ"},
               {eng::RigidBodyConstraints::FreezeRotationX, "FreezeRotationX"},
               {eng::RigidBodyConstraints::FreezeRotationY, "FreezeRotationY"},
               {eng::RigidBodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
               {eng::RigidBodyConstraints::FreezePosition, "FreezePosition"},
               {eng::RigidBodyConstraints::FreezeRotation, "FreezeRotation"},
               {eng::RigidBodyConstraints::FreezeAll, "FreezeAll"})
