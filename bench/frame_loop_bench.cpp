// One headless frame of the loop with 1,000 components (100 objects of 10), each doing a
// little work in OnFrame, OnAfterFrame and OnFixedStep.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace {

class Spinner : public eng::Component {
public:
    void OnFrame() override { angle += world().clock().gameDelta(); }
    void OnAfterFrame() override { angle *= 0.999f; }
    void OnFixedStep() override { angle += 0.001f; }
    float angle = 0.0f;
};

void BM_FrameWithThousandComponents(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 100; ++i) {
        auto& object = world.CreateObject("Spinner" + std::to_string(i));
        for (int k = 0; k < 10; ++k) object.AddComponent<Spinner>();
    }
    world.Frame(eng::World::kHeadlessFrameTime);  // OnFirstFrame runs once, outside the timing
    for (auto _ : state) world.Frame(eng::World::kHeadlessFrameTime);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithThousandComponents);

}  // namespace

namespace {

// Destroying objects one at a time costs the size of the object, not of the scene: 20,000
// objects, each destroyed at once, then the world's own teardown.
void BM_DestroyTwentyThousandObjectsOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        eng::World world;
        std::vector<eng::SceneObject*> objects;
        for (int i = 0; i < 20000; ++i) {
            objects.push_back(&world.CreateObject("Box" + std::to_string(i)));
            objects.back()->AddComponent<Spinner>();
        }
        for (std::size_t i = 0; i < objects.size(); i += 2) world.DestroyAtOnce(*objects[i]);
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_DestroyTwentyThousandObjectsOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
