// Heap allocations of steady game frames, counted under everything that allocates (the C
// library's calls, which `operator new`, the physics library's aligned allocator and the GL driver
// end in) around the real game (the repository's content, headless, and drawn in a hidden
// 540 x 960 window when the build has the window mode and there is a display). Two kinds of run:
// 600 frames of a subtask while a finger drags its tool in circles, from 60 frames after the
// subtask started; and each of the five minigames as the autoplay player plays it. The aim is no
// allocation at all in a steady frame; the control (one `new`, one `malloc`, one allocation of the
// physics library, each inside a counting window) must read exactly 1 each, or the counter is not
// being used.
//
//   build/release/bench/tidyplot_bench --benchmark_filter=Allocations
//
// With TIDY_ALLOC_SITES=1 in the environment, each run also prints its most frequent counted
// call stacks as offsets into the bench executable and its libraries (for `addr2line -fCe`), so
// that a count above zero says where it comes from.
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>

#include "app/autoplay_player.h"
#include "app/debug_commands.h"
#include "app/tap_injector.h"
#include "engine/content/spawn.h"
#include "engine/core/enum_names.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_input.h"
#include "game/core/encryptor.h"
#include "game/core/minigame_task_type.h"
#include "game/core/tool_type.h"
#include "game/flow/building_plot.h"
#include "game/flow/level_manager.h"
#include "game/register_game.h"
#include "game/ui/gui_level_end_panel.h"
#if TIDY_BENCH_WINDOW
#include "engine/render/renderer.h"
#include "engine/render/sdl_window.h"
#endif

namespace {

// Other threads (a GL driver's) may allocate while a frame runs: they count too.
std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_allocations{0};

// Where counted allocations come from (TIDY_ALLOC_SITES): distinct call stacks in a fixed table,
// filled without allocating; a stack walk that itself allocates is not recorded.
constexpr int kSiteDepth = 14;
constexpr std::size_t kMaxSites = 4096;
struct Site {
    std::array<void*, kSiteDepth> frames{};
    int depth = 0;
    std::uint64_t count = 0;
};
std::array<Site, kMaxSites> g_sites;
std::size_t g_siteCount = 0;
bool g_recordSites = false;
thread_local bool t_inSiteWalk = false;

void RecordSite() {
    if (t_inSiteWalk) return;
    t_inSiteWalk = true;
    Site probe;
    probe.depth = backtrace(probe.frames.data(), kSiteDepth);
    for (std::size_t i = 0; i < g_siteCount; ++i) {
        if (g_sites[i].depth == probe.depth && g_sites[i].frames == probe.frames) {
            ++g_sites[i].count;
            t_inSiteWalk = false;
            return;
        }
    }
    if (g_siteCount < kMaxSites) {
        probe.count = 1;
        g_sites[g_siteCount++] = probe;
    }
    t_inSiteWalk = false;
}

inline void Count() {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_recordSites) RecordSite();
    }
}

}  // namespace

// The counter sits under everything: the C library's allocation calls, which `operator new`, the
// physics library's own aligned allocator and the GL driver all end in, are the program's own.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace {

void* Allocate(std::size_t size) {
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded != 0 ? rounded : align)) return p;
    throw std::bad_alloc();
}

// The physics library allocates through its own hooks: set here to the counted calls, so that
// they count whether the library is linked statically or as a shared object.
void* BulletAllocate(std::size_t size) { return std::malloc(size); }
void BulletFree(void* p) { std::free(p); }
const bool g_bulletRouted = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
}();

}  // namespace

// Every form of `operator new`, for the whole benchmark program, through the counted malloc.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

void StartSites() {
    g_recordSites = std::getenv("TIDY_ALLOC_SITES") != nullptr;
    if (!g_recordSites) return;
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before anything is counted
    g_siteCount = 0;
}

// The most frequent stacks, as offsets into the executable, for addr2line.
void PrintSites(const char* run) {
    if (!g_recordSites) return;
    std::sort(g_sites.begin(), g_sites.begin() + static_cast<std::ptrdiff_t>(g_siteCount),
              [](const Site& a, const Site& b) { return a.count > b.count; });
    std::fprintf(stderr, "allocation sites of %s (%zu distinct):\n", run, g_siteCount);
    for (std::size_t i = 0; i < std::min<std::size_t>(g_siteCount, 25); ++i) {
        std::fprintf(stderr, "  %llu:", static_cast<unsigned long long>(g_sites[i].count));
        for (int f = 2; f < g_sites[i].depth; ++f) {
            Dl_info info{};
            const auto at = reinterpret_cast<std::uintptr_t>(g_sites[i].frames[f]);
            if (dladdr(g_sites[i].frames[f], &info) != 0 && info.dli_fbase != nullptr) {
                std::fprintf(
                    stderr, " %s+0x%zx",
                    std::strrchr(info.dli_fname, '/') ? std::strrchr(info.dli_fname, '/') + 1
                                                      : info.dli_fname,
                    static_cast<std::size_t>(at - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1));
            }
        }
        std::fprintf(stderr, "\n");
    }
}

// A fresh data folder with a save at `level`, made the game's, with the repository's content and
// the game's types registered: where each counted run starts.
std::filesystem::path PrepareGameAt(int level) {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tidyplot-alloc-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::WriteTextFileAtomic(
        (data / "qfpp").string(),
        Encryptor::EncryptBase64(R"({"Level":)" + std::to_string(level) +
                                 R"(,"globalLevelDoneCount":0,"tutorialDone":false,"coins":0,)"
                                 R"("musicOn":true,"sfxOn":true,"hapticOn":true,)"
                                 R"("appQuitTime":0.0,"finishedTutorials":0})"));
    eng::Application::SetContentPath(std::string(TIDY_SOURCE_DIR) + "/content");
    eng::Application::SetDataFolder(data.string());
    RegisterGameTypes();
    return data;
}

constexpr int kSettleFrames = 60;
constexpr int kCountedFrames = 600;

// Plays level `level` (from a save there) until the subtask whose tool is `tool` runs (earlier subtasks are
// finished with the debug command), then drags the tool and counts the allocations of the counted frames.
// In a window (`window`), each frame is drawn too; returns ~0 when no window opens.
std::uint64_t CountSubtaskAllocations(ToolType tool, int level, bool window = false) {
    const std::filesystem::path data = PrepareGameAt(level);

    std::uint64_t counted = 0;
    {
        eng::WorldSettings settings;
        if (window) settings.screen = {540, 960};
        eng::World world(settings);
#if TIDY_BENCH_WINDOW
        std::unique_ptr<eng::SdlWindow> sdl;
        std::unique_ptr<eng::Renderer> renderer;
        if (window) {
            eng::WindowSettings windowSettings;
            windowSettings.hidden = true;
            windowSettings.vsync = false;
            windowSettings.size = {540, 960};
            std::string whyNot;
            sdl = eng::SdlWindow::Open(windowSettings, whyNot);
            if (!sdl) return ~std::uint64_t{0};
            renderer = std::make_unique<eng::Renderer>();
            world.SetRenderHook([&world, &renderer] { renderer->Render(world); });
        }
#else
        if (window) return ~std::uint64_t{0};
#endif
        eng::LoadScene(world, "scenes/game.json");
        TapInjector taps;
        const std::string wanted = "ToolButton_" + eng::EnumName(tool);
        std::int64_t started = -1;
        const glm::vec2 centre(world.screen().width * 0.5f, world.screen().height * 0.45f);
        for (std::int64_t frame = 1; frame < 4000; ++frame) {
            taps.BeforeFrame(world.input(), frame);
            if (started < 0 && !taps.pending()) {
                bool otherTool = false;
                for (ToolType other : {ToolType::PoolSponge, ToolType::CarCrane, ToolType::LeafBlower,
                                       ToolType::Mobilizer, ToolType::MagnifyingGlass}) {
                    if (other != tool && eng::TappablePointOf(world, "ToolButton_" + eng::EnumName(other)))
                        otherTool = true;
                }
                if (auto at = eng::TappablePointOf(world, wanted)) {
                    taps.Tap(world.input(), *at, frame);
                    started = frame;
                } else if (otherTool) {
                    RunDebugCommand("ForceSubtaskDone", 0.0f);
                } else if (auto start = eng::TappablePointOf(world, "TapToStart")) {
                    taps.Tap(world.input(), *start, frame);
                }
            } else if (started >= 0 && frame == started + 10) {
                world.input().QueuePointer(eng::Input::PointerEvent::Down, centre);
            } else if (started >= 0 && frame > started + 10) {
                const float angle = static_cast<float>(frame) * 0.05f;
                world.input().QueuePointer(eng::Input::PointerEvent::Move,
                                           centre + 150.0f * glm::vec2(std::cos(angle), std::sin(angle)));
            }
            g_counting = started >= 0 && frame >= started + kSettleFrames &&
                         frame < started + kSettleFrames + kCountedFrames;
            const std::uint64_t before = g_allocations;
            world.Frame(eng::World::kHeadlessFrameTime);
            if (g_counting) counted += g_allocations - before;
            g_counting = false;
            if (started >= 0 && frame >= started + kSettleFrames + kCountedFrames) break;
        }
        if (started < 0) counted = ~std::uint64_t{0};  // the subtask never came
        world.SetRenderHook(nullptr);
    }
    std::filesystem::remove_all(data);
    return counted;
}

void BM_AllocationsControl(benchmark::State& state) {
    // Each of the three ways in must read exactly 1.
    std::uint64_t viaNew = 0, viaMalloc = 0, viaBullet = 0;
    auto counted = [](auto&& allocate) {
        g_allocations = 0;
        g_counting = true;
        allocate();
        g_counting = false;
        return g_allocations.load();
    };
    for (auto _ : state) {
        int* one = nullptr;
        void* two = nullptr;
        void* three = nullptr;
        viaNew = counted([&] { one = new int(7); });
        viaMalloc = counted([&] { two = std::malloc(24); });
        viaBullet = counted([&] { three = btAlignedAlloc(48, 16); });
        benchmark::DoNotOptimize(one);
        benchmark::DoNotOptimize(two);
        benchmark::DoNotOptimize(three);
        delete one;
        std::free(two);
        btAlignedFree(three);
    }
    state.counters["allocations"] = static_cast<double>(viaNew);
    state.counters["malloc"] = static_cast<double>(viaMalloc);
    state.counters["bullet"] = static_cast<double>(viaBullet);
}
BENCHMARK(BM_AllocationsControl)->Iterations(1);

void BM_AllocationsOfSubtaskFrames(benchmark::State& state, ToolType tool, int level, bool window) {
    const std::string name = eng::EnumName(tool) + (window ? " in a window" : "");
    std::uint64_t counted = 0;
    StartSites();
    for (auto _ : state) counted = CountSubtaskAllocations(tool, level, window);
    PrintSites(name.c_str());
    if (counted == ~std::uint64_t{0}) {
        state.SkipWithError("no subtask, or no window to draw in");
        return;
    }
    state.counters["allocations"] = static_cast<double>(counted);
    state.counters["perFrame"] = static_cast<double>(counted) / kCountedFrames;
}
// The big villa (the third level) for its car, the first level for its garbage.
BENCHMARK_CAPTURE(BM_AllocationsOfSubtaskFrames, big_villa_car, ToolType::CarCrane, 2, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfSubtaskFrames, cottage_garbage, ToolType::LeafBlower, 0, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfSubtaskFrames, big_villa_car_window, ToolType::CarCrane, 2, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfSubtaskFrames, cottage_garbage_window, ToolType::LeafBlower, 0, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The five minigames as the autoplay player plays them with the pointer (a drunk dragged, the pool
// scrubbed, a hot item carried, a car lifted, garbage blown away): from a save at `level`, the
// player plays on until the subtask of `type` has run kSettleFrames frames, then its frames are
// counted (the game's frame only, not the player's own look at the scene) for at most
// kCountedFrames frames or until the subtask ends. Returns the counted allocations and frames.
struct Counted {
    std::uint64_t allocations = 0;
    int frames = 0;
};

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

Counted CountPlayedAllocations(MinigameTaskType type, int level) {
    const std::filesystem::path data = PrepareGameAt(level);
    Counted counted;
    bool reached = false;
    {
        eng::World world;
        eng::LoadScene(world, "scenes/game.json");
        NullBuffer nothing;
        std::ostream quiet(&nothing);
        AutoplayPlayer player(
            1, [&world](const std::string& name) { return eng::TappablePointOf(world, name); },
            [] {
                const GUILevelEndPanel* panel = GUILevelEndPanel::Existing();
                return panel != nullptr ? panel->CollectedStars() : 0;
            },
            quiet);
        int running = 0;
        for (std::int64_t frame = 1; frame < 60000; ++frame) {
            if (!player.BeforeFrame(world, frame)) break;
            const LevelManager* levels = LevelManager::Existing();
            const BuildingPlot* plot = levels != nullptr ? levels->currentBuildingPlot.get() : nullptr;
            const bool current = plot != nullptr && plot->currentSubtask &&
                                 plot->currentSubtask->MinigameTaskType == type &&
                                 !plot->currentSubtask->isDone;
            if (reached && !current) break;
            running = current ? running + 1 : 0;
            reached = running > kSettleFrames;
            g_counting = reached;
            const std::uint64_t before = g_allocations;
            world.Frame(eng::World::kHeadlessFrameTime);
            g_counting = false;
            if (reached) {
                counted.allocations += g_allocations - before;
                if (++counted.frames >= kCountedFrames) break;
            }
        }
    }
    std::filesystem::remove_all(data);
    if (counted.frames == 0) counted.allocations = ~std::uint64_t{0};
    return counted;
}

void BM_AllocationsOfPlayedMinigame(benchmark::State& state, MinigameTaskType type, int level) {
    const std::string name = eng::EnumName(type);
    Counted counted;
    StartSites();
    for (auto _ : state) counted = CountPlayedAllocations(type, level);
    PrintSites(name.c_str());
    if (counted.allocations == ~std::uint64_t{0}) {
        state.SkipWithError("the subtask never ran");
        return;
    }
    state.counters["allocations"] = static_cast<double>(counted.allocations);
    state.counters["frames"] = counted.frames;
    state.counters["perFrame"] = static_cast<double>(counted.allocations) / counted.frames;
}
// Levels whose plots hold the minigame: the cottage's garbage, the villa's car, the drunks and
// hot items of the fourth level, the pool of the fifth.
BENCHMARK_CAPTURE(BM_AllocationsOfPlayedMinigame, drunk_dragged, MinigameTaskType::Drunks, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfPlayedMinigame, pool_scrubbed, MinigameTaskType::PoolCleaning, 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfPlayedMinigame, hot_item_carried, MinigameTaskType::HotItem, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfPlayedMinigame, car_lifted, MinigameTaskType::CarRemoval, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AllocationsOfPlayedMinigame, garbage_blown, MinigameTaskType::GarbageRemoval, 0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
