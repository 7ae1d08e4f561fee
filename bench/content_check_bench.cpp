// The start-up content check in process: CheckContent() in a fresh world each time (every file
// read and parsed cold, as when the game starts), against building every level's plot
// template, which is what the check used to do and what it now avoids.
//
//   build/release/bench/tidyplot_bench --benchmark_filter=StartUpContent
#include <benchmark/benchmark.h>

#include "app/content_check.h"
#include "engine/content/template_builder.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"
#include "game/core/levels_configuration.h"
#include "game/register_game.h"

namespace {

void UseShippedContent() {
    RegisterGameTypes();
    eng::Application::SetContentPath(std::string(TIDY_SOURCE_DIR) + "/content");
}

void BM_StartUpContentCheck(benchmark::State& state) {
    UseShippedContent();
    for (auto _ : state) {
        eng::World world;
        CheckContent();
    }
}
BENCHMARK(BM_StartUpContentCheck)->Unit(benchmark::kMillisecond);

void BM_StartUpContentBuildEveryPlot(benchmark::State& state) {
    UseShippedContent();
    for (auto _ : state) {
        eng::World world;
        for (const auto& level : LevelsConfiguration::instance()->allLevels) {
            benchmark::DoNotOptimize(eng::TemplateBuilder(world).BuildTemplate(level->plotPrefab.path));
        }
    }
}
BENCHMARK(BM_StartUpContentBuildEveryPlot)->Unit(benchmark::kMillisecond);

}  // namespace
