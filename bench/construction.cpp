// Building the densest shipped level (file 432: 56 cars on ice) in the puzzle scene, run headless.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"

namespace {

constexpr int kDensest = 432;
constexpr int kBeforeIt = 431;  // a beach level: building 432 after it swaps the terrain set

struct Game {
    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        MyWxPrefs::SetDataFolder(folder);
        qe::Log::SetQuiet(true);
        GameBoot::Install(world, loader);
        world.LoadScene(GameBoot::kFirstScene);
        run.Until([] { return App::GetLevelMgr() != nullptr; }, 10);
        run.Step();
    }
    ~Game() {
        GameBoot::Uninstall();
        MyWxPrefs::CloseStore();
        MyWxPrefs::SetDataFolder("");
        std::filesystem::remove_all(folder);
    }
    /// Takes the running level away, completely.
    void Clear() {
        if (qe::Object* old = App::GetLevelMgr()->nowLevelObj.Get()) world.Destroy(old);
        run.Step();
    }
    qe::Object* Build(int level) {
        DontDestroy::Instance->GetDataMgr()->SetLevel(level);
        App::GetLevelMgr()->LoadLevel();
        return App::GetLevelMgr()->nowLevelObj.Get();
    }

    std::string folder;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
};

long ResidentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

/// Bytes the heap has handed out and not taken back.
double HeapInUse() {
    return double(mallinfo2().uordblks);
}

int CountObjects(const qe::Object& o, int& components) {
    components += int(o.Components().size());
    int n = 1;
    for (const auto& c : o.Children()) n += CountObjects(*c, components);
    return n;
}

// The build itself, its terrain set already resident (the level is replayed).
void BM_LoadLevelDensest(benchmark::State& state) {
    Game game;
    game.Clear();
    game.Build(kDensest);
    game.run.Frames(3);
    for (auto _ : state) {
        state.PauseTiming();
        game.Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(game.Build(kDensest));
    }
}
BENCHMARK(BM_LoadLevelDensest)->Unit(benchmark::kMillisecond);

// The next level of a run: the terrain set changes, so the build completes once the ice set has loaded.
void BM_LoadLevelDensestNewTerrain(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.Clear();
        game.Build(kBeforeIt);
        game.run.Frames(3);
        game.Clear();
        state.ResumeTiming();
        qe::Object* root = game.Build(kDensest);
        while (!root->Find("RoadPar")) game.run.Step();
    }
}
BENCHMARK(BM_LoadLevelDensestNewTerrain)->Unit(benchmark::kMillisecond);

// What the built level holds: objects, components, the heap it takes, and the process's resident memory.
void BM_DensestLevelMemory(benchmark::State& state) {
    Game game;
    game.Clear();
    game.run.Frames(3);
    double before = HeapInUse();
    qe::Object* root = game.Build(kDensest);
    game.run.Frames(3);
    double heap = HeapInUse() - before;
    long after = ResidentKb();
    int components = 0;
    int objects = CountObjects(*root, components);
    int sceneComponents = 0;
    int sceneObjects = 0;
    for (const auto& r : game.world.Roots()) sceneObjects += CountObjects(*r, sceneComponents);
    for (auto _ : state) benchmark::DoNotOptimize(root->ChildCount());
    state.counters["level_objects"] = objects;
    state.counters["level_components"] = components;
    state.counters["scene_objects"] = sceneObjects;
    state.counters["level_heap_kb"] = heap / 1024;
    state.counters["resident_kb_total"] = double(after);
}
BENCHMARK(BM_DensestLevelMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
