#pragma once
// The rules every shipped level file must keep for the construction, the traffic and the budgets.
#include <string>
#include <vector>

#include "game/level/LevelDataSO.h"
#include "game/level/LevelSolution.h"

class LevelChecker {
public:
    /// Faults of file `fileNumber` (empty when it is sound). `solution` is its recorded win, null when
    /// missing.
    static std::vector<std::string> Check(const LevelDataSO& level, int fileNumber,
                                          const LevelSolution* solution);
    /// Road cells of `list` that lie in direction (dx, dz) from `refer`, the way one road strip is chosen.
    static int CountStrip(const std::vector<qe::Vec3>& list, const qe::Vec3& refer, int dx, int dz);
};
