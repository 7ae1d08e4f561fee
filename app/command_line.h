#pragma once
// The command line of tidyplot (a contract that tests and tools rely on):
//
//   tidyplot [--headless] [--data-dir DIR] [--content DIR] [--frames N] [--seed N]
//            [--script FILE] [--autoplay] [--levels N] [--trace FILE] [--record FILE]
//            [--screenshot FILE --at-frame N] [--size WxH] [--stats FILE] [--audio-out FILE]
//            [--verbose] [--help] [--version]
//
// Each option with a value takes it as the next argument or after '=' ("--seed=3").
// A small parser of our own rather than a library: its one-line errors ("--frames: expected a
// whole number of at least 1, got 'zero'") and exit status 2 are part of the contract, and the
// whole grammar is a dozen options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    std::string dataDir;  // empty: the platform's default data folder
    std::string contentDir;
    std::optional<std::int64_t> frames;
    std::uint32_t seed = 1;
    std::string scriptFile;
    bool autoplay = false;
    std::optional<int> levels;
    std::string traceFile;
    std::string recordFile;  // the run's input, written as a --script
    std::string screenshotFile;
    std::optional<std::int64_t> atFrame;
    int width = 540;
    int height = 960;
    std::string statsFile;     // a window run's drawn frames, one JSON line each
    bool sizeGiven = false;    // --size was on the command line (a headless run then uses it too)
    std::string audioOutFile;  // the mixer's output as a WAV file, mixed on game frames
    bool verbose = false;      // every log line to stderr, not only warnings and errors
    bool help = false;
    bool version = false;
    // Set by a host, never by an option: the content is the build's own, packed with it and
    // unchangeable (the browser's), so the whole check before play is skipped. The same files
    // are checked by every desktop run and by the tests.
    bool contentPacked = false;
    // Set by a host, never by an option: the mixer (and its synthesised sounds) is made after the
    // first frame is shown rather than before it (the browser's, whose sound cannot start before
    // a touch anyway). Not with --audio-out, whose file starts with the first frame.
    bool soundAfterFirstFrame = false;
};

// Throws std::invalid_argument with one line naming the option and the reason.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The --help text: every option and the exit codes.
const char* CommandLineUsage();
