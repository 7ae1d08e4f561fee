#pragma once
// The plot's garbage removal: one subtask per authored area, in list order.
#include "game/flow/minigame_task_of.h"
#include "game/minigames/cleaning/garbage_removal_subtask.h"

class GarbageRemovalController
    : public MinigameTaskOf<GarbageRemovalSubtask, MinigameTaskType::GarbageRemoval,
                            IdentifiersFor::EverySubtask> {};
