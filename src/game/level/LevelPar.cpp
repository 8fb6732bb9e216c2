#include "game/level/LevelPar.h"

#include <algorithm>

int LevelPar::Stars(int steps, int par, int budget) {
    if (par <= 0) return 0;
    if (steps <= par) return kMaxStars;
    int slack = std::max(0, budget - par);
    // Twice the extra steps against the slack: half a step of slack is not rounded away.
    return 2 * (steps - par) <= slack ? 2 : 1;
}
