#pragma once
// The recorded winning swipes of a level, as the bot and the hints replay them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelSolver.h"

struct LevelSolution {
    int level = 0;
    bool proven = false;  ///< `moves` is the fewest
    int lowerBound = 0;
    std::vector<SwipeMove> moves;

    /// Reads a solutions file ({"levels": [{"level", "proven", "lowerBound", "moves": [[car, "dir"],
    /// ...]}]}). Throws std::runtime_error naming `fileName` and the entry.
    static std::map<int, LevelSolution> LoadAll(std::string_view text, const std::string& fileName);
    static std::string SaveAll(const std::map<int, LevelSolution>& solutions);
};
