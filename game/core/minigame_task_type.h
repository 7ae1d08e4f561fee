#pragma once
// The five kinds of minigame subtask. A kind's value is also the value of the tool it is
// played with (ToolType).
#include <cstdint>

#include "engine/core/enum_names.h"

enum class MinigameTaskType : std::int32_t {
    PoolCleaning = 0,
    CarRemoval = 1,
    GarbageRemoval = 2,
    Drunks = 3,
    HotItem = 4,
};

ENG_ENUM_NAMES(MinigameTaskType, {MinigameTaskType::PoolCleaning, "PoolCleaning"},
               {MinigameTaskType::CarRemoval, "CarRemoval"},
               {MinigameTaskType::GarbageRemoval, "GarbageRemoval"}, {MinigameTaskType::Drunks, "Drunks"},
               {MinigameTaskType::HotItem, "HotItem"})
