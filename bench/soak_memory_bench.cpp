// The soak's memory: the resident size of an autoplaying game after level 10 and after level
// 1000, and the growth between them (aim: under 1 MiB; whatever grows with every level shows
// here). Runs the real executable headless and reads its /proc status when it reports a level.
//
//   build/release/bench/tidyplot_bench --benchmark_filter=SoakMemory
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// POSIX leaves this declaration to the program; passing it to posix_spawn gives the child this
// process's environment.
extern char** environ;

namespace {

// Returns -1 when there is no such line, as for a process that has already exited. stol skips the
// blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

void BM_SoakMemory(benchmark::State& state) {
    constexpr int kEarly = 10;
    constexpr int kLate = 1000;
    for (auto _ : state) {
        // mkdtemp replaces the six X's in place, so the string must be writable and afterwards
        // holds the real folder name.
        std::string data = (std::filesystem::temp_directory_path() / "tidyplot-soak-XXXXXX").string();
        if (mkdtemp(data.data()) == nullptr) {
            state.SkipWithError("no scratch folder");
            return;
        }
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string levels = std::to_string(kLate + 1);  // still running when level 1000 is read
        std::string exe = TIDYPLOT_EXE;
        // These pointers reach into exe, levels and data, which must stay alive and unchanged
        // until posix_spawn returns.
        char* argv[] = {exe.data(),
                        const_cast<char*>("--headless"),
                        const_cast<char*>("--autoplay"),
                        const_cast<char*>("--levels"),
                        const_cast<char*>(levels.c_str()),
                        const_cast<char*>("--data-dir"),
                        data.data(),
                        nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start tidyplot");
            return;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its own write end, or the read loop would never see end of file
        // once the child exits and would hang.
        close(out[1]);
        // The stream takes over the descriptor, so the fclose below also closes out[0].
        FILE* lines = fdopen(out[0], "r");
        long early = -1;
        long late = -1;
        char line[4096];
        // Reads every line, not just the two of interest, so the child cannot block on a full
        // pipe.
        while (std::fgets(line, sizeof line, lines) != nullptr) {
            const std::string text = line;
            // The colon matters: without it "level 10" would also match levels 100 to 109 and
            // 1000. The child has not been waited for yet, so its pid cannot have passed to
            // another process.
            if (text.rfind("level " + std::to_string(kEarly) + ":", 0) == 0) early = ResidentKiB(pid);
            if (text.rfind("level " + std::to_string(kLate) + ":", 0) == 0) late = ResidentKiB(pid);
        }
        std::fclose(lines);
        int status = 0;
        waitpid(pid, &status, 0);
        std::filesystem::remove_all(data);
        // A negative figure means either that the level's line never came or that its memory could
        // not be read.
        if (early < 0 || late < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the autoplay run did not reach its last level");
            return;
        }
        state.counters["rss_level_10_KiB"] = static_cast<double>(early);
        state.counters["rss_level_1000_KiB"] = static_cast<double>(late);
        state.counters["growth_KiB"] = static_cast<double>(late - early);
    }
}
// Once is enough for a run of over a thousand levels, and a further iteration would only overwrite
// the counters.
BENCHMARK(BM_SoakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
