#pragma once
// The rules a level file must keep. The level tools check the shipped files with all of them; the game
// checks the lot rules before it builds a level.
#include <string>
#include <vector>

#include "game/level/LevelDataSO.h"

class LevelRules {
public:
    /// The rules `level` breaks that no build can survive, one line each, empty when it keeps them:
    /// positive budgets and scale, allCarNums matching the cars, sane bounds no wider than kMaxSide,
    /// every car, wall and obstacle inside the road loop. The game builds no level that breaks one.
    static std::vector<std::string> Faults(const LevelDataSO& level);
    /// Faults, and what the shipped file `fileNumber` must keep beyond them: its own number, every car on
    /// the grid, in the lot and apart, the road strips, pedestrians on free cells.
    static std::vector<std::string> AllFaults(const LevelDataSO& level, int fileNumber);
    /// Road cells of `list` that lie in direction (dx, dz) from `refer`, the way one road strip is chosen.
    static int CountStrip(const std::vector<qe::Vec3>& list, const qe::Vec3& refer, int dx, int dz);
};
