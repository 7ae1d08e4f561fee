// The painting module on a 1024 x 1024 surface, as the pool's sponge uses it: one brush stamp
// (radius 32 texels, soft edge, towards the reference, with a change counter kept exact, the
// next stamp of a stroke), against a full recount of the surface, against a plain copy of the
// same pixels.
//
// BM_PaintRatios prints the two figures that matter as counters: stamp_per_recount (aim: at
// most 1/20 = 0.05) and recount_per_copy (aim: at most 2), on the 1024 x 1024 surface and on the
// pool's own (512 x 320, content/props/pool.json). After its stamps it checks that the counter the
// stamps kept equals a full recount (`exact`: 1), and fails when it does not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/paint/paint_counter.h"
#include "engine/paint/paintable_surface.h"
#include "engine/scene/world.h"

namespace {

constexpr int kSize = 1024;

struct PaintScene {
    explicit PaintScene(int w = kSize, int h = kSize) : width(w), height(h) {
        auto& o = world.CreateObject("Surface");
        surface = &o.AddComponent<eng::PaintableSurface>();
        surface->textureWidth = width;
        surface->textureHeight = height;
        surface->look = eng::SurfaceLook::Tiles;
        surface->Rebuild();
        counter = &o.AddComponent<eng::ChangeCounter>();
        // Dirty everything, so that stamps and counts see real work.
        eng::BrushStamp dirt;
        dirt.center = {width / 2.0f, height / 2.0f};
        dirt.radius = {width * 2.0f, height * 2.0f};
        dirt.hardness = 1.0f;
        dirt.towardsReference = false;
        dirt.color = {70, 60, 30, 255};
        surface->Paint(dirt);
        copy.resize(static_cast<std::size_t>(width) * height * 4);
    }
    // A soft sponge stamp, the next along a stroke: stamps a quarter radius apart (as a brush
    // lays them), rows of strokes sweeping the whole surface.
    void Stamp() {
        eng::BrushStamp s;
        s.radius = {32.0f, 32.0f};
        s.hardness = 0.6f;
        s.opacity = 0.5f;
        constexpr int kSpacing = 8;
        const int kPerRow = width / kSpacing;
        const int kRows = height / 48;
        step = (step + 1) % (kPerRow * kRows);
        s.center = {static_cast<float>((step % kPerRow) * kSpacing),
                    static_cast<float>((step / kPerRow) * 48 + 24)};
        surface->Paint(s);
        if (step == 0) ResetDirt();
    }
    void ResetDirt() {
        surface->texture().Fill({70, 60, 30, 255});
        counter->Recount();
    }
    void Copy() {
        std::memcpy(copy.data(), surface->texture().data(), copy.size());
        benchmark::ClobberMemory();
    }

    int width;
    int height;
    eng::World world;
    eng::PaintableSurface* surface = nullptr;
    eng::ChangeCounter* counter = nullptr;
    std::vector<std::uint8_t> copy;
    int step = 0;
};

template <typename F>
double SecondsEach(F&& f, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_PaintStamp(benchmark::State& state) {
    PaintScene scene;
    for (auto _ : state) scene.Stamp();
}
BENCHMARK(BM_PaintStamp);

void BM_PaintFullRecount(benchmark::State& state) {
    PaintScene scene;
    for (auto _ : state) {
        scene.counter->Recount();
        benchmark::DoNotOptimize(scene.counter->matching());
    }
}
BENCHMARK(BM_PaintFullRecount);

void BM_PaintCopy(benchmark::State& state) {
    PaintScene scene;
    for (auto _ : state) scene.Copy();
}
BENCHMARK(BM_PaintCopy);

void BM_PaintRatios(benchmark::State& state) {
    PaintScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    double stamp = 0.0;
    double recount = 0.0;
    double copy = 0.0;
    bool exact = true;
    for (auto _ : state) {
        stamp = SecondsEach([&] { scene.Stamp(); }, 2000);
        const std::int64_t kept = scene.counter->matching();
        recount = SecondsEach([&] { scene.counter->Recount(); }, 50);
        exact = exact && scene.counter->matching() == kept;
        copy = SecondsEach([&] { scene.Copy(); }, 50);
    }
    if (!exact) {
        state.SkipWithError("the stamps' counter differs from a full recount");
        return;
    }
    state.counters["stamp_per_recount"] = stamp / recount;
    state.counters["recount_per_copy"] = recount / copy;
    state.counters["exact"] = exact ? 1.0 : 0.0;
}
BENCHMARK(BM_PaintRatios)
    ->Args({kSize, kSize})
    ->Args({512, 320})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
