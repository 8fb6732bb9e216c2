// Whole-game headless play: the tutorial, the densest level without pedestrians (237, 32 cars) and the
// densest one with them (432, 56 cars) played by their recorded winning swipes. The figure is simulated
// seconds per wall second while playing (start-up and loading are not timed).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/level/LevelMgr.h"
#include "game/resources/GameBoot.h"
#include "game/shell/App.h"
#include "game/traffic/Car.h"
#include "game/traffic/MyGameInput.h"

namespace {

using Moves = std::vector<std::pair<int, std::string>>;

Moves SolutionOf(const qe::AssetLoader& loader, int level) {
    Moves moves;
    auto text = loader.ReadText("levels/solutions.json");
    if (!text) return moves;
    nlohmann::json all = nlohmann::json::parse(*text);
    for (const auto& l : all["levels"])
        if (l["level"] == level)
            for (const auto& m : l["moves"]) moves.emplace_back(m[0].get<int>(), m[1].get<std::string>());
    return moves;
}

qe::Vec2 ScreenDirection(const std::string& d) {
    const qe::Vec2 up = MyGameInput::kVec;
    const qe::Vec2 right{up.y, -up.x};
    if (d == "up") return up;
    if (d == "down") return -up;
    if (d == "left") return -right;
    return right;
}

Car* CarById(int id) {
    for (const qe::Ref<Car>& c : App::GetLevelMgr()->canRemoveList)
        if (c && c->id == id) return c.Get();
    return nullptr;
}

struct Played {
    double simSeconds = 0;
    double wallSeconds = 0;
    bool won = false;
};

// The timed part on its own, so a profiler can be pointed at it (callgrind --toggle-collect=*PlaySwipes*).
[[gnu::noinline]] bool PlaySwipes(qe::World& world, qe::HeadlessRunner& run, const Moves& moves) {
    for (auto [id, direction] : moves) {
        Car* car = CarById(id);
        if (!car) continue;
        qe::Ref<Car> ref(car);
        qe::Vec3 s = qe::Camera::Main(world)->WorldToScreen(car->transform().Position());
        run.Drag({s.x, s.y}, qe::Vec2(s.x, s.y) + ScreenDirection(direction) * 120.0f, 4);
        run.Until([&] { return !ref || ref->turnSets.contains(TurnType::Out); }, 3);
    }
    return run.Until([] { return App::GetLevelMgr()->nowCarNums <= 0; }, 60);
}

// Boots the game on `level`, then plays its recorded swipes, each once the previous car has reached its lane.
Played Play(int level) {
    std::string dir = (std::filesystem::temp_directory_path() / "quillon-bench-XXXXXX").string();
    MyWxPrefs::SetDataFolder(mkdtemp(dir.data()));
    Played out;
    {
        qe::World world;
        qe::HeadlessRunner run{world};
        qe::AssetLoader loader{world};
        qe::EventSystem::Of(world);
        GameBoot::Start(world, loader);
        run.Until([] { return App::GetLevelMgr() && App::GetLevelMgr()->nowLevelObj; }, 10);
        if (level != 1) {
            App::DataMgr()->SetLevel(level);
            App::GetLevelMgr()->RefreshLevel();
        }
        run.Seconds(1.5f);
        // The resources that load behind the puzzle scene are start-up work, not play.
        run.Until([&] { return loader.PendingCount() == 0; }, 30);

        Moves moves = SolutionOf(loader, level);
        auto start = std::chrono::steady_clock::now();
        double simStart = world.time.time;
        out.won = PlaySwipes(world, run, moves);
        out.simSeconds = world.time.time - simStart;
        out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        GameBoot::Uninstall();
    }
    MyWxPrefs::CloseStore();
    std::filesystem::remove_all(dir);
    MyWxPrefs::SetDataFolder("");
    return out;
}

void BM_PlayLevel(benchmark::State& state) {
    qe::Log::SetQuiet(true);
    double sim = 0, wall = 0;
    bool won = true;
    for (auto _ : state) {
        Played p = Play(int(state.range(0)));
        sim += p.simSeconds;
        wall += p.wallSeconds;
        won = won && p.won;
        state.SetIterationTime(p.wallSeconds);
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
    state.counters["sim_s"] = sim / double(state.iterations());
    state.counters["won"] = won ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_PlayLevel)
    ->Arg(1)
    ->Arg(237)
    ->Arg(432)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
