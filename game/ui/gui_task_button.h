#pragma once
// A plot-view task button. It has no behaviour of its own; the configuration keeps a template of
// it (GUITaskButton_prefab) for the plot-view button area.
#include "engine/scene/component.h"

class GUITaskButton : public eng::Component {};
