#pragma once
// The plot's car removal: one subtask at most (the first authored car).
#include "game/flow/minigame_task_of.h"
#include "game/minigames/removal/car_removal_subtask.h"

class CarRemovalController : public MinigameTaskOf<CarRemovalSubtask, MinigameTaskType::CarRemoval,
                                                   IdentifiersFor::FirstSubtaskOnly> {};
