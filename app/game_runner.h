#pragma once
// Runs the game from a parsed command line: sets up the folders, the log and the trace, checks
// the content, loads the game scene and runs frames until a quit. Returns the exit status:
// 0 after a normal end, 2 when the arguments or the content do not load.
//
// The same run, one frame at a time, is a GameRun: RunGame is Start, Frame until it returns
// false, then End. A host whose frames are driven from outside (the browser calls the page once
// per display refresh and must get control back between frames) holds a GameRun and steps it.
#include <cstdint>
#include <memory>

#include "app/command_line.h"

namespace eng {
class World;
}
class AutoplayPlayer;

int RunGame(const CommandLine& commandLine);

class GameRun {
public:
    // Everything set up and the game scene loaded; nullptr when the run cannot start, with the
    // exit status in `exitStatus` and its one line already printed.
    static std::unique_ptr<GameRun> Start(const CommandLine& commandLine, int& exitStatus);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs the next frame; false once the run is over (a quit, the frame limit, the last level of
    // the autoplay player, a closed window), after which Frame must not be called again.
    bool Frame();
    // Quits as a player's quit would (quit callbacks: the game saves) and returns the exit
    // status. Once only.
    int End();

    eng::World& world();
    bool hasWindow() const;
    // The autoplay player, when this run has one.
    const AutoplayPlayer* autoplay() const;
    std::int64_t framesRun() const;

private:
    struct State;
    explicit GameRun(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};
