#include "tools/levels/LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace {
constexpr int kLastLevel = 500;
constexpr int kDenseFrom = 400;  // from here on, lots are as full as the generator makes them
}  // namespace

LevelPlan LevelPlan::For(int level) {
    LevelPlan p;
    p.level = level;
    double t = std::clamp((level - 2) / double(kLastLevel - 2), 0.0, 1.0);
    double fill = std::clamp((level - 2) / double(kDenseFrom - 2), 0.0, 1.0);
    bool dense = level >= kDenseFrom;
    p.minCars = dense ? 50 : int(std::lround(3 + 37 * std::pow(fill, 0.85)));
    p.maxCars = dense ? 0 : p.minCars + 2 + p.minCars / 6;
    p.crowedRate = level < 60 ? 90 : (level < 300 ? 80 : 75);
    if (level < 100)
        p.small = 80, p.middle = 15, p.big = 5;
    else if (!dense)
        p.small = 65, p.middle = 22, p.big = 13;
    if (dense)
        p.obstacleMin = 1, p.obstacleMax = 3;
    else if (level >= 250)
        p.obstacleMin = 2, p.obstacleMax = 5;
    else if (level >= 100)
        p.obstacleMin = 1, p.obstacleMax = 3;
    else if (level >= 20)
        p.obstacleMin = 0, p.obstacleMax = 1;
    // Fewer wall openings as the levels go on; the densest lots need many to fill up.
    p.emptyWall = dense ? 70 : int(std::lround(70 - 8 * fill));
    if (level >= 250)
        p.pedestrians = level % 3 == 0 ? 2 : 1;
    else if (level >= 100)
        p.pedestrians = level % 2 == 0 ? 1 : 0;
    else if (level >= 30)
        p.pedestrians = level % 3 == 0 ? 1 : 0;
    p.walkSlack = std::max(1, int(std::lround(10 * (1 - t))) + 1);
    p.timeFactor = 2.0 - 0.7 * t;
    p.timeExtra = int(std::lround(30 - 20 * t));
    return p;
}

int LevelPlan::FailureLimit(int cars) {
    // Measured: about half the walks place a car while the lot is roomy, far fewer once it fills up.
    static const std::pair<int, int> table[] = {{3, 6},   {8, 18},   {12, 26},  {16, 34},  {20, 44}, {25, 62},
                                                {30, 88}, {35, 130}, {40, 200}, {45, 300}, {50, 500}};
    if (cars <= table[0].first) return table[0].second;
    for (size_t i = 1; i < std::size(table); ++i) {
        if (cars <= table[i].first) {
            auto [c0, w0] = table[i - 1];
            auto [c1, w1] = table[i];
            return w0 + (w1 - w0) * (cars - c0) / (c1 - c0);
        }
    }
    return 500;
}

uint32_t LevelPlan::Seed(int level, int attempt) {
    return uint32_t(level) * 1000003u + uint32_t(attempt) * 7919u + 17u;
}
