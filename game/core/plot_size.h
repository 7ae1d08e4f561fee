#pragma once
// A plot's size (which building slot it goes to) and where on the plot a subtask takes place.
#include <cstdint>

#include "engine/core/enum_names.h"

enum class PlotSize : std::int32_t { Small = 0, Medium = 1, Big = 2 };

enum class SubtaskPlacement : std::int32_t { Outdoor = 0, FirstFloor = 1, SecoundFloor = 2 };

ENG_ENUM_NAMES(PlotSize, {PlotSize::Small, "Small"}, {PlotSize::Medium, "Medium"}, {PlotSize::Big, "Big"})
ENG_ENUM_NAMES(SubtaskPlacement, {SubtaskPlacement::Outdoor, "Outdoor"},
               {SubtaskPlacement::FirstFloor, "FirstFloor"}, {SubtaskPlacement::SecoundFloor, "SecoundFloor"})
