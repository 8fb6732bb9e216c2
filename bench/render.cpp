// Frame time of the GL front end at 720 x 1280 on whatever GL the machine has (software GL in CI):
// the showcase scene and a busy one (60 car-sized boxes, 200 walls, a full-screen UI).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "host/Showcase.h"

namespace {

qe::GlContext* Context() {
    static std::unique_ptr<qe::GlContext> context = [] {
        std::string error;
        auto c = qe::GlContext::OpenOffscreen(720, 1280, &error);
        if (!c) qe::Log::Error("bench_render: " + error);
        return c;
    }();
    return context.get();
}

void RunFrames(benchmark::State& state, qe::Object* (*build)(qe::World&)) {
    qe::GlContext* context = Context();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    qe::World world;
    build(world);
    qe::GlRenderer renderer(*context);
    std::string error;
    if (!renderer.Init(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) {  // uploads and glyphs happen here, not in the timed frames
        world.Step(1.0f / 60);
        renderer.Render(world);
    }
    glFinish();
    for (auto _ : state) {
        world.Step(1.0f / 60);
        renderer.Render(world);
        glFinish();
    }
}

void BM_ShowcaseFrame(benchmark::State& state) {
    RunFrames(state, &showcase::Build);
}
void BM_BusyFrame(benchmark::State& state) {
    RunFrames(state, &showcase::BuildBusy);
}

BENCHMARK(BM_ShowcaseFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BusyFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
