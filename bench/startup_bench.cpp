// Start-up: the wall time of `tidyplot --headless --frames 1` (content check, scene load, one
// frame, the quit and its save) against a bare process (`/bin/true`), both started the same way.
// The difference is what the game's start costs a player; the aim is under 15 ms.
//
//   build/release/bench/tidyplot_bench --benchmark_filter=StartUp
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/process_timing.h"

namespace {

using bench::RunMs;

void BM_StartUpToFirstHeadlessFrame(benchmark::State& state) {
    const std::string data =
        (std::filesystem::temp_directory_path() / ("tidyplot-startup-bench-" + std::to_string(::getpid())))
            .string();
    double game = 0.0;
    double bare = 0.0;
    int runs = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const double g = RunMs({TIDYPLOT_EXE, "--headless", "--frames", "1", "--data-dir", data});
        const double b = RunMs({"/bin/true"});
        if (g < 0.0 || b < 0.0) {
            state.SkipWithError("a run failed");
            break;
        }
        game += g;
        bare += b;
        ++runs;
    }
    std::filesystem::remove_all(data);
    if (runs == 0) return;
    state.counters["gameMs"] = game / runs;
    state.counters["bareMs"] = bare / runs;
    state.counters["startUpMs"] = (game - bare) / runs;
}
BENCHMARK(BM_StartUpToFirstHeadlessFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
