#pragma once
// Identifiers and kinds of the interface's panels (screens and pop-ups).
#include <cstdint>

#include "engine/core/enum_names.h"

enum class PanelNameID : std::int32_t {
    Menu = 0,
    Settings = 1,
    Gameplay = 2,
    GameoverWin = 3,
    GameoverLose = 4,
    Pause = 5,
};

// Selects which pair of fade durations a panel uses.
enum class PanelType : std::int32_t { Screen = 0, Popup = 1 };

// Selects how a panel hides; showing always fades.
enum class GUIPanelAnimType : std::int32_t { Fade = 0, Pop = 1 };

ENG_ENUM_NAMES(PanelNameID, {PanelNameID::Menu, "Menu"}, {PanelNameID::Settings, "Settings"},
               {PanelNameID::Gameplay, "Gameplay"}, {PanelNameID::GameoverWin, "GameoverWin"},
               {PanelNameID::GameoverLose, "GameoverLose"}, {PanelNameID::Pause, "Pause"})
ENG_ENUM_NAMES(PanelType, {PanelType::Screen, "Screen"}, {PanelType::Popup, "Popup"})
ENG_ENUM_NAMES(GUIPanelAnimType, {GUIPanelAnimType::Fade, "Fade"}, {GUIPanelAnimType::Pop, "Pop"})
