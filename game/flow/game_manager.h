#pragma once
// The owner of the game state and of the loaded player record.
//
// Every change of state is announced twice on the bus: "PreGameStateChange" before the new
// value is stored and "PostGameStateChange" after, both with (new, previous). Other systems
// never poll the state; they react to these events. Changes may nest: a listener may set the
// state during a broadcast (the level manager does, on Menu).
//
// The record is read once, when the manager is created, and written after a won level, when
// the application is paused and when it quits.
#include "engine/core/ref.h"
#include "game/core/game_state.h"
#include "game/core/level_so.h"
#include "game/core/player_progress.h"
#include "game/core/singleton_behaviour.h"

class GameManager : public SingletonBehaviour<GameManager> {
public:
    PlayerProgress Progress;
    ::GameState _previousGameState = ::GameState::SplashScreen;
    ::GameState _gameState = ::GameState::SplashScreen;
    eng::Ref<LevelSO> currentLevel;

    ::GameState PreviousGameState() const { return _previousGameState; }
    ::GameState GameState() const { return _gameState; }
    // The state change: both broadcasts, even when the value does not change.
    void GameState(::GameState value);

    void StartLevel();
    void GoToMenu();
    void OnLevelWin();
    void OnPostGameplay() { GameState(::GameState::PostGameplay); }
    void OnLevelLose() { GameState(::GameState::PostGameplay); }
    void UpdateProgress();
    void OnQuitTimeSave();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    // Picks the level (Progress.Level mod level count) and enters PreGameplay; Gameplay follows
    // at the end of the frame.
    eng::RoutineHandle StartLevelRoutine();
    eng::RoutineHandle GoToMenuRoutine();
};
