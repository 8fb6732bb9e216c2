#pragma once
// The hint item: the fewest-swipe continuation of the lot as it stands, and the car its first swipe moves.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelBoard.h"
#include "game/level/LevelSolver.h"

class Car;

/// The lot as it stands: the board and, by board car id, the scene car it stands for.
struct LiveBoard {
    LevelBoard board{1, 1};
    std::vector<Car*> cars;
};

class LevelHint {
public:
    /// Farthest a resting car may stand off its cells (bounces settle on whole cells).
    static constexpr float kOffCell = 0.05f;

    /// The walls and obstacles of `level` with those of `cars` that rest in the lot, read where they stand
    /// relative to `origin` (the level's root); cars driving or on the road count as gone. Throws
    /// BoardError naming the car when one stands off the cells or on another.
    static LiveBoard Board(const LevelData& level, const std::vector<Car*>& cars, qe::Vec3 origin);
    /// One line naming every car left, for the log when a lot cannot be solved.
    static std::string Describe(const LevelBoard& board);
};
