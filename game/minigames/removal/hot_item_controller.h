#pragma once
// The plot's hot items: one subtask at most (the first authored group).
#include "game/flow/minigame_task_of.h"
#include "game/minigames/removal/hot_item_subtask.h"

class HotItemController
    : public MinigameTaskOf<HotItemSubtask, MinigameTaskType::HotItem, IdentifiersFor::FirstSubtaskOnly> {};
