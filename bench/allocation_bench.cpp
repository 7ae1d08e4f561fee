// Heap allocations of steady game frames, counted by a counting allocator around the real game
// (the repository's content, headless, and drawn in a hidden 540 x 960 window when the build has
// the window mode and there is a display): 600 frames of a subtask while a finger drags its tool in
// circles, from 60 frames after the subtask started, so that start-up and the subtask's own
// set-up are not counted. The aim is no allocation at all in a steady frame; the control (one
// `new` inside a counting window) must read exactly 1, or the counter is not being used.
//
//   build/release/bench/tidyplot_bench --benchmark_filter=Allocations
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/debug_commands.h"
#include "app/tap_injector.h"
#include "engine/content/spawn.h"
#include "engine/core/enum_names.h"
#include "engine/platform/application.h"
#include "engine/platform/file_system.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_input.h"
#include "game/core/encryptor.h"
#include "game/core/tool_type.h"
#include "game/register_game.h"
#if TIDY_BENCH_WINDOW
#include "engine/render/renderer.h"
#include "engine/render/sdl_window.h"
#endif

namespace {

bool g_counting = false;
std::uint64_t g_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (g_counting) ++g_allocations;
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, rounded != 0 ? rounded : align)) return p;
    throw std::bad_alloc();
}

}  // namespace

// The counting allocator, for the whole benchmark program.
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

constexpr int kSettleFrames = 60;
constexpr int kCountedFrames = 600;

// Plays level `level` (from a save there) until the subtask whose tool is `tool` runs (earlier subtasks are
// finished with the debug command), then drags the tool and counts the allocations of the counted frames.
// In a window (`window`), each frame is drawn too; returns ~0 when no window opens.
std::uint64_t CountSubtaskAllocations(ToolType tool, int level, bool window = false) {
    const std::filesystem::path data =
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
    std::uint64_t read = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        int* one = new int(7);
        g_counting = false;
        benchmark::DoNotOptimize(one);
        delete one;
        read = g_allocations;
    }
    state.counters["allocations"] = static_cast<double>(read);
}
BENCHMARK(BM_AllocationsControl)->Iterations(1);

void BM_AllocationsOfSubtaskFrames(benchmark::State& state, ToolType tool, int level, bool window) {
    std::uint64_t counted = 0;
    for (auto _ : state) counted = CountSubtaskAllocations(tool, level, window);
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

}  // namespace
