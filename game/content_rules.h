#pragma once
// The game's content, checked whole before play and by the authoring tool: the six
// configuration assets and everything they reach (the level list, each level's plot and what it
// includes, the effect and prop templates play spawns mid-level), the game scene and what it
// reaches, each file once and without building it (eng::ContentCheck), and the game's own rules:
// a plot's root holds a BuildingPlot and its tree one controller of each minigame, the level
// list has levels and no empty entry, a subtask-done effect is named.
//
// Errors go to `check`, one line each; nothing is thrown.
#include <string>

namespace eng {
class ContentCheck;
}

// The scene the game loads first.
inline constexpr const char* kGameScenePath = "scenes/game.json";

void CheckGameContent(eng::ContentCheck& check, const std::string& scenePath = kGameScenePath);
