#pragma once
// The level sequence. It repeats from the first level after the last one.
#include <vector>

#include "game/core/configuration.h"
#include "game/core/level_so.h"

class LevelsConfiguration : public ConfigurationAsset<LevelsConfiguration> {
public:
    std::vector<eng::Ref<LevelSO>> allLevels;
};
