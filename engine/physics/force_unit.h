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
enum class BodyLocks {
    None = 0,
    LockMoveX = 1 << 0,
    LockMoveY = 1 << 1,
    LockMoveZ = 1 << 2,
    LockTurnX = 1 << 3,
    LockTurnY = 1 << 4,
    LockTurnZ = 1 << 5,
    LockMove = LockMoveX | LockMoveY | LockMoveZ,
    LockTurn = LockTurnX | LockTurnY | LockTurnZ,
    LockAll = LockMove | LockTurn,
};

inline BodyLocks operator|(BodyLocks a, BodyLocks b) {
    return static_cast<BodyLocks>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(BodyLocks set, BodyLocks flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace eng

ENG_ENUM_NAMES(eng::ForceUnit, {eng::ForceUnit::Newtons, "Newtons"},
               {eng::ForceUnit::MetresPerSecondSquared, "MetresPerSecondSquared"},
               {eng::ForceUnit::NewtonSeconds, "NewtonSeconds"},
               {eng::ForceUnit::MetresPerSecond, "MetresPerSecond"})
ENG_ENUM_NAMES(eng::BodyLocks, {eng::BodyLocks::None, "None"}, {eng::BodyLocks::LockMoveX, "LockMoveX"},
               {eng::BodyLocks::LockMoveY, "LockMoveY"}, {eng::BodyLocks::LockMoveZ, "LockMoveZ"},
               {eng::BodyLocks::LockTurnX, "LockTurnX"}, {eng::BodyLocks::LockTurnY, "LockTurnY"},
               {eng::BodyLocks::LockTurnZ, "LockTurnZ"}, {eng::BodyLocks::LockMove, "LockMove"},
               {eng::BodyLocks::LockTurn, "LockTurn"}, {eng::BodyLocks::LockAll, "LockAll"})
