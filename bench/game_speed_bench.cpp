// How much faster than real time the headless game runs, as a player's machine would run it: the
// real executable, started afresh for each measure, against a bare process (`/bin/true`) started
// the same way in the same run, so that a busy machine shows in both.
//
// - PlotAtRest: the big villa's plot view with nobody touching it (its drunks asleep), 6,000
//   frames minus the same run of 1 frame, so that start-up is left out (aim: 2,000 x real time).
// - CottageIdle: the small cottage's whole process of 6,000 frames, start-up included (aim:
//   2,000 x).
// - Autoplay: the autoplay player through the ten levels, whole process; game time is the sum of
//   the seconds it prints per level (aim: 1,000 x).
//
//   build/release/bench/tidyplot_bench --benchmark_filter=GameSpeed
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process_timing.h"
#include "game/core/encryptor.h"

namespace {

using bench::RunMs;

// A fresh data folder holding a save at `level`.
std::string DataAt(int level) {
    std::string data = (std::filesystem::temp_directory_path() / "tidyplot-speed-XXXXXX").string();
    if (mkdtemp(data.data()) == nullptr) return {};
    std::ofstream(data + "/qfpp") << Encryptor::EncryptBase64(
        R"({"Level":)" + std::to_string(level) +
        R"(,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,"musicOn":true,"sfxOn":true,)"
        R"("hapticOn":true,"appQuitTime":0.0,"finishedTutorials":0})");
    return data;
}

// The game's frames at `level` (a fresh save each run), in milliseconds.
double FramesMs(int level, int frames) {
    const std::string data = DataAt(level);
    if (data.empty()) return -1.0;
    const double ms =
        RunMs({TIDYPLOT_EXE, "--headless", "--frames", std::to_string(frames), "--data-dir", data});
    std::filesystem::remove_all(data);
    return ms;
}

constexpr int kFrames = 6000;
constexpr double kFramesSeconds = kFrames / 60.0;

void Report(benchmark::State& state, double gameSeconds, double wallMs, double bareMs, int runs) {
    state.counters["wallMs"] = wallMs / runs;
    state.counters["bareMs"] = bareMs / runs;
    state.counters["timesRealTime"] = wallMs > 0.0 ? gameSeconds * 1000.0 * runs / wallMs : 0.0;
}

void BM_GameSpeedPlotAtRest(benchmark::State& state) {
    double wall = 0.0, bare = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double whole = FramesMs(2, kFrames + 1);
        const double start = FramesMs(2, 1);
        const double b = RunMs({"/bin/true"});
        if (whole < 0.0 || start < 0.0 || b < 0.0) {
            state.SkipWithError("a run failed");
            return;
        }
        wall += whole - start;
        bare += b;
        ++runs;
    }
    Report(state, kFramesSeconds, wall, bare, runs);
}
BENCHMARK(BM_GameSpeedPlotAtRest)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_GameSpeedCottageIdle(benchmark::State& state) {
    double wall = 0.0, bare = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const double whole = FramesMs(0, kFrames);
        const double b = RunMs({"/bin/true"});
        if (whole < 0.0 || b < 0.0) {
            state.SkipWithError("a run failed");
            return;
        }
        wall += whole;
        bare += b;
        ++runs;
    }
    Report(state, kFramesSeconds, wall, bare, runs);
}
BENCHMARK(BM_GameSpeedCottageIdle)->Iterations(3)->Unit(benchmark::kMillisecond);

// The seconds at the end of each of the autoplay player's level lines ("... | 3 stars | 41.23 s").
double SumOfLevelSeconds(const std::string& file) {
    std::ifstream in(file);
    double sum = 0.0;
    for (std::string line; std::getline(in, line);) {
        const auto bar = line.rfind("| ");
        if (bar == std::string::npos || line.size() < 2 || line.compare(line.size() - 2, 2, " s") != 0)
            continue;
        sum += std::atof(line.c_str() + bar + 2);
    }
    return sum;
}

void BM_GameSpeedAutoplay(benchmark::State& state) {
    double wall = 0.0, bare = 0.0, game = 0.0;
    int runs = 0;
    for (auto _ : state) {
        const std::string data = DataAt(0);
        const std::string out = data + "/out.txt";
        const double whole =
            RunMs({TIDYPLOT_EXE, "--headless", "--autoplay", "--levels", "10", "--data-dir", data}, out);
        const double b = RunMs({"/bin/true"});
        game += SumOfLevelSeconds(out);
        std::filesystem::remove_all(data);
        if (whole < 0.0 || b < 0.0) {
            state.SkipWithError("a run failed");
            return;
        }
        wall += whole;
        bare += b;
        ++runs;
    }
    Report(state, game / runs, wall, bare, runs);
    state.counters["gameSeconds"] = game / runs;
}
BENCHMARK(BM_GameSpeedAutoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
