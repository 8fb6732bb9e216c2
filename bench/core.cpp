// One frame step over many objects, each with an every-frame component and a running routine.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// Times World::Step over n objects, each with one component that adds up the frame time in Update
// and one whose endless routine is resumed frame by frame, and reports the cost per object.
struct Spinner : qe::Component {
    float angle = 0;
    void Update() override { angle += GetWorld().time.delta; }
};

// The pointer leads into the Pulser that starts the routine, so the component must outlive it.
qe::Routine Pulse(float* phase) {
    for (;;) {
        *phase += 1;
        co_await qe::NextFrame();
    }
}

struct Pulser : qe::Component {
    float phase = 0;
    void OnStart() override { StartRoutine(Pulse(&phase)); }
};

void BM_FrameStep(benchmark::State& state) {
    qe::World world;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        qe::Object* o = world.CreateObject("o");
        o->AddComponent<Spinner>();
        o->AddComponent<Pulser>();
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    // An inverted rate is elapsed seconds over objects stepped: 2000 objects in 100 µs give 50 ns.
    state.counters["ns_per_object"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FrameStep)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
