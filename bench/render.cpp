// Frame time of the GL front end at 720 x 1280 on whatever GL the machine has (software GL in CI):
// the showcase scene, a busy one (60 car-sized boxes, 200 walls, a full-screen UI) and the densest level
// with its whole HUD at each quality, with the share of every pass.
// On two cores of software GL: LP_NUM_THREADS=2 taskset -c 0,1 build/bin/bench_render
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <epoxy/gl.h>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderList.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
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

// Untimed warm-up frames first (uploads, glyphs, batches settling), then one timed frame per iteration.
void TimeFrames(benchmark::State& state, qe::World& world, qe::GlRenderer& renderer, int warmUp) {
    for (int i = 0; i < warmUp; ++i) {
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
    TimeFrames(state, world, renderer, 3);
}

void BM_ShowcaseFrame(benchmark::State& state) {
    RunFrames(state, &showcase::Build);
}
void BM_BusyFrame(benchmark::State& state) {
    RunFrames(state, &showcase::BuildBusy);
}

constexpr int kDensestLevel = 432;  // 56 cars, pedestrians, the full HUD over it

void BM_LevelFrame(benchmark::State& state) {
    qe::GlContext* context = Context();
    if (!context) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    qe::Log::SetQuiet(true);
    std::string dir = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
    MyWxPrefs::SetDataFolder(mkdtemp(dir.data()));
    {
        qe::World world;
        qe::HeadlessRunner run{world};
        qe::AssetLoader loader{world};
        qe::EventSystem::Of(world);
        GameBoot::Start(world, loader);
        run.Until([] { return App::GetLevelMgr() && App::GetLevelMgr()->nowLevelObj; }, 10);
        App::DataMgr()->SetLevel(kDensestLevel);
        App::GetLevelMgr()->RefreshLevel();
        run.Seconds(3);  // the camera has flown in and the start panel stands
        run.Until([&] { return loader.PendingCount() == 0; }, 30);

        qe::GlRenderer renderer(*context);
        std::string error;
        if (!renderer.Init(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.SetQuality(state.range(0) ? qe::RenderQuality::High() : qe::RenderQuality::Low());
        // Long enough for what stands still to settle into batches, as it does a second into a level.
        TimeFrames(state, world, renderer, 30);
        // The passes once more, each waited for, so their shares add up to a frame.
        qe::PassTimes sum;
        constexpr int kTimed = 20;
        renderer.SetTimePasses(true);
        double stepMs = 0;
        timespec c0{}, c1{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
        for (int i = 0; i < kTimed; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            world.Step(1.0f / 60);
            stepMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                kTimed;
            renderer.Render(world);
            const qe::PassTimes& t = renderer.LastPassTimes();
            sum.shadows += t.shadows / kTimed;
            sum.scene += t.scene / kTimed;
            sum.post += t.post / kTimed;
            sum.ui += t.ui / kTimed;
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
        state.counters["cpu_all_ms"] =
            (double(c1.tv_sec - c0.tv_sec) * 1e3 + double(c1.tv_nsec - c0.tv_nsec) * 1e-6) / kTimed;
        state.counters["step_ms"] = stepMs;
        state.counters["tris"] = double(renderer.LastPassTimes().sceneTriangles);
        state.counters["draws"] = renderer.LastPassTimes().sceneDraws;
        state.counters["ui_draws"] = renderer.LastPassTimes().uiDraws;
        state.counters["ui_draws"] = renderer.LastPassTimes().uiDraws;
        state.counters["shadow_ms"] = sum.shadows;
        state.counters["scene_ms"] = sum.scene;
        state.counters["post_ms"] = sum.post;
        state.counters["ui_ms"] = sum.ui;
        // BENCH_RENDER_SHOTS=DIR keeps the last frame of each quality, to compare looks.
        if (const char* shots = std::getenv("BENCH_RENDER_SHOTS"))
            renderer.Screenshot(std::string(shots) +
                                (state.range(0) ? "/level432_high.png" : "/level432_low.png"));
        qe::RenderList list = qe::BuildRenderList(world);
        size_t draws = list.shadowCasters.size();
        for (const qe::CameraView& v : list.views) draws += v.opaque.size() + v.transparent.size();
        state.counters["mesh_draws"] = double(draws);
        state.counters["shadow_draws"] = double(list.shadowCasters.size());
        GameBoot::Uninstall();
    }
    MyWxPrefs::CloseStore();
    std::filesystem::remove_all(dir);
    MyWxPrefs::SetDataFolder("");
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

// Argument: 1 high quality (the look of a screenshot), 0 low.
BENCHMARK(BM_LevelFrame)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
