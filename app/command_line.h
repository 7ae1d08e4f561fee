#pragma once
// The command line of tidyplot (a contract that tests and tools rely on):
//
//   tidyplot [--headless] [--data-dir DIR] [--content DIR] [--frames N] [--seed N]
//            [--script FILE] [--autoplay] [--levels N] [--trace FILE] [--record FILE]
//            [--screenshot FILE --at-frame N] [--size WxH] [--audio-out FILE] [--verbose]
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
    bool sizeGiven = false;    // --size was on the command line (a headless run then uses it too)
    std::string audioOutFile;  // the mixer's output as a WAV file, mixed on game frames
    bool verbose = false;      // every log line to stderr, not only warnings and errors
    bool help = false;
};

// Throws std::invalid_argument with one line naming the option and the reason.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* CommandLineUsage();
