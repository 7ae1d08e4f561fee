#pragma once
// The plot's drunks: one subtask per authored group, in list order.
#include "game/flow/minigame_task_of.h"
#include "game/minigames/removal/drunks_subtask.h"

class DrunksController
    : public MinigameTaskOf<DrunksSubtask, MinigameTaskType::Drunks, IdentifiersFor::EverySubtask> {};
