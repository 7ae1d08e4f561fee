#pragma once
// The plot's pool cleaning: one subtask at most (the first authored pool).
#include "game/flow/minigame_task_of.h"
#include "game/minigames/cleaning/pool_cleaning_subtask.h"

class PoolCleaningController : public MinigameTaskOf<PoolCleaningSubtask, MinigameTaskType::PoolCleaning,
                                                     IdentifiersFor::FirstSubtaskOnly> {};
