// One headless frame of the loop with 1,000 components (100 objects of 10), each doing a
// little work in Update, LateUpdate and FixedUpdate.
#include <benchmark/benchmark.h>

#include "engine/scene/world.h"

namespace {

class Spinner : public eng::Component {
public:
    void Update() override { angle += world().time().deltaTime(); }
    void LateUpdate() override { angle *= 0.999f; }
    void FixedUpdate() override { angle += 0.001f; }
    float angle = 0.0f;
};

void BM_FrameWithThousandComponents(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 100; ++i) {
        auto& object = world.CreateObject("Spinner" + std::to_string(i));
        for (int k = 0; k < 10; ++k) object.AddComponent<Spinner>();
    }
    world.Frame(eng::World::kHeadlessFrameTime);  // Start runs once, outside the timing
    for (auto _ : state) world.Frame(eng::World::kHeadlessFrameTime);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithThousandComponents);

}  // namespace
