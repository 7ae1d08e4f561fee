// The generated shapes the plots are dressed with, each built with its baked shading as a
// ShapeMesh builds it when a plot is spawned: a wall's rounded box, a tree's trunk and crown, a
// window's bars. A plot holds about a hundred and fifty of them (BM_StartUpContentBuildEveryPlot
// times them in place).
//
//   build/release/bench/tidyplot_bench --benchmark_filter=Shape
#include <benchmark/benchmark.h>

#include "engine/geometry/baked_shading.h"
#include "engine/geometry/shapes.h"

namespace {

void Bake(eng::ShapeGeometry& g) { eng::BakeAmbientOcclusion(g.vertices, g.indices, {}); }

void BM_ShapeRoundedBoxWall(benchmark::State& state) {
    for (auto _ : state) {
        eng::ShapeGeometry g = eng::RoundedBox({6.0f, 3.0f, 0.2f}, 0.05f, 2);
        Bake(g);
        benchmark::DoNotOptimize(g.vertices.data());
    }
}
BENCHMARK(BM_ShapeRoundedBoxWall)->Unit(benchmark::kMicrosecond);

void BM_ShapeTree(benchmark::State& state) {
    const std::vector<glm::vec2> crown{{0, 0},       {0.7f, 0.12f}, {1.15f, 0.6f}, {1.25f, 1.15f},
                                       {1.0f, 1.7f}, {0.55f, 2.0f}, {0, 2.08f}};
    for (auto _ : state) {
        eng::ShapeGeometry trunk = eng::BevelledCylinder(0.36f, 1.6f, 0.06f, 10, 2);
        eng::ShapeGeometry leaves = eng::Lathe(crown, 12, 80.0f);
        Bake(trunk);
        Bake(leaves);
        benchmark::DoNotOptimize(leaves.vertices.data());
    }
}
BENCHMARK(BM_ShapeTree)->Unit(benchmark::kMicrosecond);

void BM_ShapeWindowBars(benchmark::State& state) {
    const float w = 0.5f, h = 0.55f, t = 0.03f;
    const std::vector<glm::vec2> cross{{-t, -h}, {t, -h}, {t, -t}, {w, -t}, {w, t},   {t, t},
                                       {t, h},   {-t, h}, {-t, t}, {-w, t}, {-w, -t}, {-t, -t}};
    for (auto _ : state) {
        eng::ShapeGeometry g = eng::Extrusion(cross, 0.05f, 0.0f, 1, 40.0f);
        Bake(g);
        benchmark::DoNotOptimize(g.vertices.data());
    }
}
BENCHMARK(BM_ShapeWindowBars)->Unit(benchmark::kMicrosecond);

}  // namespace
