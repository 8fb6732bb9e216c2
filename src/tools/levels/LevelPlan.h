#pragma once
// The difficulty curve: what the generator, the pedestrians and the budgets are asked for at each level.
#include <cstdint>

struct LevelPlan {
    int level = 0;
    int minCars = 3;
    int maxCars = 6;  ///< most cars a lot may hold; 0 for as many as the generator places
    int crowedRate = 80;
    int small = 70, middle = 20, big = 10;
    int obstacleMin = 0, obstacleMax = 0;
    int emptyWall = 70;
    int pedestrians = 0;
    int walkSlack = 10;
    double timeFactor = 2;
    int timeExtra = 30;

    /// The plan for file `level` (2 to 500; file 1 is the hand-made tutorial).
    static LevelPlan For(int level);
    /// A generator failure limit under which a lot usually ends up with about `cars` cars.
    static int FailureLimit(int cars);
    /// Generator seed of one attempt at a level; fixed, so every run writes the same files.
    static uint32_t Seed(int level, int attempt);
};
