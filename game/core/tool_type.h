#pragma once
// The tools, and the local axes that finger motion moves a tool along. A tool's value is its
// index in the tool controller's Tools list and equals the MinigameTaskType it is played in.
#include <cstdint>

#include "engine/core/enum_names.h"

enum class ToolType : std::int32_t {
    PoolSponge = 0,
    CarCrane = 1,
    LeafBlower = 2,
    Mobilizer = 3,
    MagnifyingGlass = 4,
};

enum class MovementPlane : std::int32_t { XY = 0, XZ = 1, YZ = 2 };

ENG_ENUM_NAMES(ToolType, {ToolType::PoolSponge, "PoolSponge"}, {ToolType::CarCrane, "CarCrane"},
               {ToolType::LeafBlower, "LeafBlower"}, {ToolType::Mobilizer, "Mobilizer"},
               {ToolType::MagnifyingGlass, "MagnifyingGlass"})
ENG_ENUM_NAMES(MovementPlane, {MovementPlane::XY, "XY"}, {MovementPlane::XZ, "XZ"}, {MovementPlane::YZ, "YZ"})
