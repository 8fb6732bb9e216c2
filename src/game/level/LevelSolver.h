#pragma once
// Finds the fewest swipes that empty a lot, or a winning sequence with proven bounds when the lot is too big.
#include <cstddef>
#include <string>
#include <vector>

#include "game/level/LevelBoard.h"

struct SwipeMove {
    int car = 0;  ///< car id: index in the level's car order
    SwipeDir dir = SwipeDir::Up;
    bool operator==(const SwipeMove&) const = default;
};

struct SolveOptions {
    /// States the exact search may store before it settles for bounds.
    size_t maxStates = 1'000'000;
    /// Board states the search for any win may visit once the exact search gave up.
    size_t maxFallbackStates = 200'000;
};

struct SolveResult {
    bool solved = false;  ///< `moves` wins the level
    bool proven = false;  ///< no shorter win exists
    int lowerBound = 0;   ///< every win needs at least this many swipes
    std::vector<SwipeMove> moves;
    size_t states = 0;  ///< states the exact search expanded
    double seconds = 0;
    /// "exits" (every swipe takes a car out), "search" (exact), "bound", "locked" (some car can never leave)
    std::string method;
};

class LevelSolver {
public:
    static SolveResult Solve(const LevelBoard& board, const SolveOptions& options = {});
    /// Plays `moves`; true when the lot ends empty and no swipe was a dead one. `error` says what went wrong.
    static bool Replay(LevelBoard board, const std::vector<SwipeMove>& moves, std::string* error = nullptr);
    /// Takes out every car that can leave with one swipe, again and again; appends those swipes.
    static void TakeOutFreeCars(LevelBoard& board, std::vector<SwipeMove>* moves);
};
