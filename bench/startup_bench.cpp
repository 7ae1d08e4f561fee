// Start-up: the wall time of `tidyplot --headless --frames 1` (content check, scene load, one
// frame, the quit and its save) against a bare process (`/bin/true`), both started the same way.
// The difference is what the game's start costs a player; the aim is under 15 ms.
//
//   build/release/bench/tidyplot_bench --benchmark_filter=StartUp
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs `argv` to its end; returns its wall time in milliseconds, or -1 when it failed.
double RunMs(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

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
