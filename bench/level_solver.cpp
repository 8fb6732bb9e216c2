// Solver speed: the exits-only proof on a dense shipped lot, the exact search on a lot it must exhaust, and
// the hint's answer on the densest shipped lot.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>

#include "game/level/LevelSolver.h"

namespace {

LevelBoard Walled(int w, int h, std::initializer_list<std::pair<int, int>> openings) {
    LevelBoard b(w, h);
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            bool ring = x == 0 || z == 0 || x == w - 1 || z == h - 1;
            bool open = false;
            for (auto [ox, oz] : openings) open |= ox == x && oz == z;
            if (ring && !open) b.Block(x, z);
        }
    return b;
}

// Four cars locked in a ring whose ways out (slides of the second and third car) are cut by obstacles, under
// a field of cars that come and go freely: no win exists, so the search visits every state it can reach.
LevelBoard RingUnderAField(int fieldCars) {
    std::initializer_list<std::pair<int, int>> openings = {{5, 31}, {6, 31}, {0, 7},  {0, 8},
                                                           {2, 0},  {3, 0},  {19, 3}, {19, 4}};
    LevelBoard b = Walled(20, 32, openings);
    // The field's lanes open to the right only.
    for (int z = 14; z < 14 + 2 * fieldCars; ++z) {
        LevelBoard open = b;
        b = LevelBoard(20, 32);
        for (int zz = 0; zz < 32; ++zz)
            for (int x = 0; x < 20; ++x)
                if (open.IsBlocked(x, zz) && !(x == 19 && zz == z)) b.Block(x, zz);
    }
    b.AddCar({true, 3, 5, 2, false});
    b.AddCar({false, 3, 4, 7, false});
    b.AddCar({true, 3, 2, 6, false});
    b.AddCar({false, 3, 1, 3, false});
    b.Block(7, 7);
    b.Block(2, 9);
    for (int i = 0; i < fieldCars; ++i) b.AddCar({false, 3, 8 + (i % 3) * 3, 14 + 2 * i, false});
    return b;
}

// Solves `board` over and over; "states" counts the states the exact search expanded in one solve,
// "states_per_s" those expanded per second of one core.
void Solving(benchmark::State& state, const LevelBoard& board, const SolveOptions& options = {}) {
    size_t states = 0;
    for (auto _ : state) {
        SolveResult r = LevelSolver::Solve(board, options);
        states += r.states;
        benchmark::DoNotOptimize(r);
    }
    state.counters["states"] = benchmark::Counter(double(states) / double(state.iterations()));
    state.counters["states_per_s"] = benchmark::Counter(double(states), benchmark::Counter::kIsRate);
    state.counters["cars"] = double(board.CarsLeft());
}

void BM_ExactSearch(benchmark::State& state) {
    SolveOptions options;
    options.maxStates = 5'000'000;
    Solving(state, RingUnderAField(int(state.range(0))), options);
}
BENCHMARK(BM_ExactSearch)->Arg(4)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_DenseShippedLevel(benchmark::State& state) {
    std::ifstream in(std::string(QUILLON_ASSETS_DIR) + "/levels/lv_450.json");
    std::stringstream text;
    text << in.rdbuf();
    LevelBoard board = LevelBoard::FromLevel(LevelDataSO::FromJson(text.str(), "lv_450.json"));
    Solving(state, board);
}
BENCHMARK(BM_DenseShippedLevel)->Unit(benchmark::kMicrosecond);

// The hint's answer on the shipped level with the most cars, a few random swipes into the game.
void BM_HintOnDensestLevel(benchmark::State& state) {
    LevelBoard densest(1, 1);
    int level = 0;
    for (int n = 1; n <= 500; ++n) {
        std::string name = "lv_" + std::to_string(n) + ".json";
        std::ifstream in(std::string(QUILLON_ASSETS_DIR) + "/levels/" + name);
        std::stringstream text;
        text << in.rdbuf();
        LevelBoard b = LevelBoard::FromLevel(LevelDataSO::FromJson(text.str(), name));
        if (b.Cars().size() > densest.Cars().size()) densest = b, level = n;
    }
    std::mt19937 random(25);
    for (int swipes = 0; swipes < 3;) {
        int car = std::uniform_int_distribution<int>(0, int(densest.Cars().size()) - 1)(random);
        auto dir = SwipeDir(std::uniform_int_distribution<int>(0, 3)(random));
        if (densest.Cars()[size_t(car)].out ||
            densest.Probe(car, dir).outcome == LevelBoard::Outcome::Blocked)
            continue;
        densest.Swipe(car, dir);
        ++swipes;
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(densest.CarsLeft()) +
                   " cars left");
    Solving(state, densest);
}
BENCHMARK(BM_HintOnDensestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
