#pragma once
// Settings of the authoring tools; none yet.
#include "game/core/configuration.h"

class EditorConfiguration : public ConfigurationAsset<EditorConfiguration> {};
