#pragma once
// How Rigidbody::AddForce and AddTorque read their vector.
#include "engine/content/enum_names.h"

namespace eng {

enum class ForceMode {
    Force,           // newtons, applied over the fixed step: dv = F dt / m
    Acceleration,    // metres per second squared, over the step, whatever the mass: dv = a dt
    Impulse,         // newton seconds, at once: dv = J / m
    VelocityChange,  // metres per second, at once, whatever the mass: dv = v
};

// Axes a body may not move along or turn about. Combine with |.
enum class RigidbodyConstraints {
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

inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace eng

ENG_ENUM_NAMES(eng::ForceMode, {eng::ForceMode::Force, "Force"},
               {eng::ForceMode::Acceleration, "Acceleration"}, {eng::ForceMode::Impulse, "Impulse"},
               {eng::ForceMode::VelocityChange, "VelocityChange"})
ENG_ENUM_NAMES(eng::RigidbodyConstraints, {eng::RigidbodyConstraints::None, "None"},
               {eng::RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
               {eng::RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
               {eng::RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
               {eng::RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
               {eng::RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
               {eng::RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
               {eng::RigidbodyConstraints::FreezePosition, "FreezePosition"},
               {eng::RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
               {eng::RigidbodyConstraints::FreezeAll, "FreezeAll"})
