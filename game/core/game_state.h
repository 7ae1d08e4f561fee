/*
 * Gives each game state a fixed 32-bit number and pairs it with its name as text.
 */
#pragma once
// The game's states. The game itself enters only Menu, PreGameplay, Gameplay and PostGameplay.
#include <cstdint>

#include "engine/core/enum_names.h"

// The numbers are explicit, so reordering the lines changes none; the next unused one is 9.
enum class GameState : std::int32_t {
    SplashScreen = 0,
    Settings = 1,
    PreGameplay = 2,
    Gameplay = 3,
    PostGameplay = 4,
    Pause = 5,
    Menu = 6,
    GameOverWin = 7,
    GameOverLose = 8,
};

// This list is separate from the enum, so a new state needs its own pair here.
ENG_ENUM_NAMES(GameState, {GameState::SplashScreen, "SplashScreen"}, {GameState::Settings, "Settings"},
               {GameState::PreGameplay, "PreGameplay"}, {GameState::Gameplay, "Gameplay"},
               {GameState::PostGameplay, "PostGameplay"}, {GameState::Pause, "Pause"},
               {GameState::Menu, "Menu"}, {GameState::GameOverWin, "GameOverWin"},
               {GameState::GameOverLose, "GameOverLose"})
