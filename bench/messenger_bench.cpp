#include <benchmark/benchmark.h>

#include "game/core/messenger.h"

namespace {

// A progress listener as small as the game's: one float kept per object.
struct ProgressGauge {
    float progress = 0.0f;
    void OnGUIProgressChanged(float value) { progress = value; }
};

// "OnGUIProgressChanged" has a handful of listeners in play; four member-function listeners
// and no trace observer is the common case.
void BM_BroadcastFloatToFourListeners(benchmark::State& state) {
    const char* eventType = "Bench.OnGUIProgressChanged";
    ProgressGauge gauges[4];
    for (ProgressGauge& gauge : gauges) {
        Messenger<float>::AddListener(eventType, {&gauge, &ProgressGauge::OnGUIProgressChanged});
    }
    float value = 0.0f;
    for (auto _ : state) {
        Messenger<float>::Broadcast(eventType, value);
        value += 0.001f;
        benchmark::DoNotOptimize(gauges[3].progress);
    }
    for (ProgressGauge& gauge : gauges) {
        Messenger<float>::RemoveListener(eventType, {&gauge, &ProgressGauge::OnGUIProgressChanged});
    }
}
BENCHMARK(BM_BroadcastFloatToFourListeners);

}  // namespace
