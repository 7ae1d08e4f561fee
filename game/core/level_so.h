#pragma once
// One level: the building plot template that is placed when the level is played.
#include "engine/content/asset.h"

class LevelSO : public eng::Asset {
public:
    eng::TemplateRef plotPrefab;
};
