// Ear clipping at the size of a hand-drawn plot border and more: a wavy 1,000-point outline
// with 20 holes of 12 points each, and the outline alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/geometry/triangulate.h"

namespace {

std::vector<glm::vec2> Ring(int corners, float radius, glm::vec2 centre, float wave) {
    std::vector<glm::vec2> ring;
    for (int i = 0; i < corners; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        // Wavy enough that about a third of the corners are reflex.
        const float r =
            radius * (1.0f + wave * std::sin(37.0f * angle) + 0.5f * wave * std::sin(101.0f * angle));
        ring.emplace_back(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    }
    return ring;
}

eng::Polygon Border(int holes) {
    std::vector<std::vector<glm::vec2>> rings;
    for (int i = 0; i < holes; ++i) {
        const glm::vec2 centre(-48.0f + 24.0f * static_cast<float>(i % 5),
                               -36.0f + 24.0f * static_cast<float>(i / 5));
        rings.push_back(Ring(12, 6.0f, centre, 0.1f));
    }
    return eng::Polygon(Ring(1000, 100.0f, {0.0f, 0.0f}, 0.03f), rings);
}

void BM_TriangulateOutlineWithHoles(benchmark::State& state) {
    const eng::Polygon polygon = Border(static_cast<int>(state.range(0)));
    std::size_t triangles = 0;
    for (auto _ : state) {
        const eng::Triangulation result = eng::TriangulateWithStatus(polygon);
        if (result.status != eng::TriangulationStatus::Ok) state.SkipWithError("not a proper triangulation");
        triangles = result.triangles.size() / 3;
        benchmark::DoNotOptimize(result.triangles.data());
    }
    state.counters["points"] = static_cast<double>(polygon.points().size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_TriangulateOutlineWithHoles)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
