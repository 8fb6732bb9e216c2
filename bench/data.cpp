// Player data start-up from a played-in store, and the cost of one write-through setter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"

namespace {

// A temporary data folder holding the store of a player some weeks in.
class PlayedStore {
public:
    PlayedStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        MyWxPrefs::SetDataFolder(folder_);
        qe::Log::SetQuiet(true);
        DataMgr d;
        d.SetCoin(12'345);
        d.SetLevel(87);
        for (int i = 0; i < 6; ++i) d.Unlock(SkinType::Car, i);
        d.Unlock(SkinType::Person, 2);
        d.Unlock(SkinType::Particle, 3);
        d.SetCarIndex(4);
        d.ClaimTaskAward(0);
        d.AddTaskGiftExp(10);
        d.GetTaskVO() = TaskVO{14, 9, 3, 1260};
        d.SaveTaskVO();
        MyWxPrefs::SetInt("BuildUsedSign", 2);
        // The city keeps one state per building.
        for (int id = 1; id <= 120; ++id) MyWxPrefs::SetInt("BuildHousesSign" + std::to_string(id), id % 4);
    }
    ~PlayedStore() {
        MyWxPrefs::CloseStore();
        MyWxPrefs::SetDataFolder("");
        std::filesystem::remove_all(folder_);
        qe::Log::SetQuiet(false);
    }

private:
    std::string folder_;
};

// Opening the file and loading every value, as at application start.
void BM_DataMgrColdStart(benchmark::State& state) {
    qe::World world;
    PlayedStore store;
    for (auto _ : state) {
        MyWxPrefs::CloseStore();
        DataMgr d;
        benchmark::DoNotOptimize(d.GetCoin());
    }
}
BENCHMARK(BM_DataMgrColdStart)->Unit(benchmark::kMicrosecond);

// Loading every value from an already open store.
void BM_DataMgrLoad(benchmark::State& state) {
    qe::World world;
    PlayedStore store;
    for (auto _ : state) {
        DataMgr d;
        benchmark::DoNotOptimize(d.GetCoin());
    }
}
BENCHMARK(BM_DataMgrLoad)->Unit(benchmark::kMicrosecond);

// One committed write, as every coin change makes.
void BM_SetterWrite(benchmark::State& state) {
    qe::World world;
    PlayedStore store;
    DataMgr d;
    int coin = 0;
    for (auto _ : state) d.SetCoin(++coin);
}
BENCHMARK(BM_SetterWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
